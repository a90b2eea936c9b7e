/*
 * Turns WAV bytes into samples and back, a byte at a time, so the host's own byte order plays no
 * part. Reading loads the whole file and walks its chunks to the first data chunk after a usable
 * format; writing puts a fixed 44-byte header before the samples.
 */
#include "openal/wav.h"

#include <cstring>
#include <fstream>

#include "platform/core/file.h"

namespace pd::audio {

namespace {

// The top byte is widened first: as an int, 0x80 or more shifted by 24 would reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void put32(std::ofstream& o, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    o.write(b, 4);
}
void put16(std::ofstream& o, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    o.write(b, 2);
}

}  // namespace

bool readWav(const std::string& path, Pcm& out, std::string& error) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> d(bytes->begin(), bytes->end());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        uint32_t size = le32(&d[at + 4]);
        const unsigned char* body = &d[at + 8];
        // A chunk claiming more bytes than the file holds ends the walk, so a cut-off data chunk
        // yields no samples.
        if (at + 8 + size > d.size()) break;
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && size >= 16) {
            // Plain PCM, or the extensible header with a PCM sub-format.
            uint16_t tag = le16(body);
            // The sub-format's tag sits at bytes 24 and 25, hence the 26-byte minimum.
            bool pcm = tag == 1 || (tag == 0xFFFE && size >= 26 && le16(body + 24) == 1);
            if (!pcm || le16(body + 14) != 16) {
                error = path + " is not 16-bit PCM";
                return false;
            }
            out.channels = le16(body + 2);
            out.sampleRate = int(le32(body + 4));
            // With three channels this stays false, so the data chunk is passed over and the last
            // error is given.
            haveFormat = out.channels >= 1 && out.channels <= 2;
        } else if (std::memcmp(&d[at], "data", 4) == 0 && haveFormat) {
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(le16(body + 2 * i));
            return true;
        }
        // Chunks are padded to even length: one of 5 bytes at 12 puts the next at 26.
        at += 8 + size + (size & 1);
    }
    error = path + " has no 16-bit mono or stereo sound data";
    return false;
}

bool writeWav(const std::string& path, const Pcm& pcm) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    uint32_t bytes = uint32_t(pcm.samples.size() * 2);
    o.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
    // then the samples.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, uint16_t(pcm.channels));
    put32(o, uint32_t(pcm.sampleRate));
    put32(o, uint32_t(pcm.sampleRate * pcm.channels * 2));
    put16(o, uint16_t(pcm.channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (int16_t s : pcm.samples) put16(o, uint16_t(s));
    return bool(o);
}

}  // namespace pd::audio
