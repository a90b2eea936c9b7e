#pragma once
// Pictures the game draws from formulas rather than downloads: the house ads' creatives (bubbles
// over day and night water, the gold wreath), and the wreath's paints that tools/make-art packs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pd {

// RGBA bytes, bottom row first, as a texture is uploaded.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// A picture drawn a band of rows at a time: on frames with time to spare, or the rest of it at
// once when it is needed before then.
class DrawnPicture {
public:
    // The picture of that name, nothing of it drawn yet; nullptr when no picture has the name.
    static std::shared_ptr<DrawnPicture> named(const std::string& name);
    // Every name there is, for a message about one that is not.
    static std::string names();
    ~DrawnPicture();

    const std::string& name() const { return name_; }
    bool whole() const;
    // Draws rows until `seconds` have passed, at least one; true once the picture is whole.
    bool drawFor(double seconds);
    // The picture, its rows not yet drawn drawn first.
    const Picture& picture();
    // How long drawing it has taken so far, and in how many goes.
    double secondsDrawing() const { return secondsDrawing_; }
    int goes() const { return goes_; }

    struct Rows;

private:
    DrawnPicture(std::string name, std::unique_ptr<Rows> rows);
    void drawRow();

    std::string name_;
    std::unique_ptr<Rows> rows_;
    Picture picture_;
    int rowsDrawn_ = 0;  // from the top
    double secondsDrawing_ = 0;
    int goes_ = 0;
};

// The wreath of the high-score screen as how much of each of its paints every pixel holds, two
// pictures high: the top one the metal's dark and light and the ribbon in red, green and blue with
// the coverage in alpha, the bottom one the white in red. Its materials paint it gold, silver or
// bronze.
Picture wreathPaints();

}  // namespace pd
