/*
 * Turns catalogue documents into the resources the game looks up by path. Each member of a
 * document becomes one entry holding a single kind of object, and the typed getters read that
 * entry. References by name are resolved while loading, so the clip or mesh they name must already
 * be there. Objects live on the heap under this class, so the plain pointers it hands out stay
 * valid while its containers grow.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <filesystem>

namespace pd {

namespace fs = std::filesystem;

void Resources::loadDirectory(const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened yields an empty loop instead of a
    // filesystem exception; the check after the loop then reports it as an AssetError.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) throw AssetError(dir, 0, "(folder)", "cannot be read");
    // Directory order is unspecified. Sorting makes loading repeatable, which matters because an
    // animator finds a named clip only if that clip was loaded earlier.
    std::sort(files.begin(), files.end());
    for (auto& f : files) loadDocument(AssetDocument::load(f.string()));
}

void Resources::loadDocument(std::shared_ptr<AssetDocument> doc) {
    AssetNode root = AssetNode::root(doc);
    if (!root.isObject()) throw AssetError(doc->file(), 1, "(root)", "expected an object of resources by path");
    for (auto& [path, node] : root.members()) {
        // The check covers all documents loaded so far, not just this one. Replacing an entry
        // would free objects that others may already point to.
        if (entries_.count(path)) root.fail(path, "resource is defined twice");
        add(path, node);
    }
}

void Resources::translateCaptions(const Strings& strings) {
    // Captions are changed in place, so material pointers handed out before see the new text. A
    // second call would look up the already replaced text.
    for (auto& [path, entry] : entries_)
        if (entry.material) entry.material->caption = strings(entry.material->caption);
}

static Ease easeFrom(const AssetNode& n, const std::string& key) {
    // A channel that names no easing is linear; an unknown name is an error, not a fallback.
    std::string e = n.str(key, "linear");
    if (e == "linear") return Ease::Linear;
    if (e == "in") return Ease::In;
    if (e == "out") return Ease::Out;
    if (e == "inout") return Ease::InOut;
    if (e == "outBack") return Ease::OutBack;
    n.fail(key, "unknown easing '" + e + "'");
}

// A text node refers to a clip already registered and returns that very object. Any other node is
// read as an inline clip, which gets `name` as its path and is owned by inlineClips_.
const AnimationClip* Resources::clipFrom(const AssetNode& node, const std::string& name) {
    if (node.isString()) {
        const AnimationClip* c = clip(node.asString());
        if (!c) throw AssetError(node.file(), node.line(), node.pointer().substr(1), "no clip named " + node.asString());
        return c;
    }
    auto c = std::make_unique<AnimationClip>();
    c->path = name;
    for (auto& ch : node.at("channels").items()) {
        AnimationChannel out;
        std::string prop = ch.str("property");
        if (prop == "position") out.property = AnimationChannel::Property::Position;
        else if (prop == "rotation") out.property = AnimationChannel::Property::Rotation;
        else if (prop == "scale") out.property = AnimationChannel::Property::Scale;
        else ch.fail("property", "expected position, rotation or scale");
        out.ease = easeFrom(ch, "ease");
        for (auto& k : ch.at("keys").items()) {
            if (!k.isArray() || k.size() != 4) k.fail("", "expected [time, x, y, z]");
            out.keys.push_back({k.at(size_t{0}).asNumber(),
                                {k.at(size_t{1}).asNumber(), k.at(size_t{2}).asNumber(), k.at(size_t{3}).asNumber()}});
        }
        // Sampling reads the first and last key without checking, so an empty channel must not get
        // past this point.
        if (out.keys.empty()) ch.fail("keys", "needs at least one key");
        // The clip lasts as long as its longest channel: last keys at 0.5 and 1.2 give 1.2, and
        // the shorter channel holds its final value meanwhile. Only the last key written is looked
        // at, so keys belong in time order.
        c->length = std::max(c->length, out.keys.back().time);
        c->channels.push_back(std::move(out));
    }
    // The vector holds owning pointers, so the clip stays at its address when the vector
    // reallocates.
    inlineClips_.push_back(std::move(c));
    return inlineClips_.back().get();
}

void Resources::add(const std::string& path, const AssetNode& node) {
    std::string kind = node.str("kind");
    // The entry is filled here and stored only at the end, so a resource that fails to load leaves
    // no half-built entry behind.
    Entry e;
    if (kind == "material") {
        auto m = std::make_unique<Material>();
        m->path = path;
        m->shader = node.str("shader", "lit");
        // Passing the current member as the default keeps the struct's initial values as the
        // single source of defaults.
        m->color = node.color("color", m->color);
        m->emission = node.color("emission", m->emission);
        m->rim = node.color("rim", m->rim);
        m->edge = node.color("edge", m->edge);
        m->burst = node.color("burst", m->burst);
        m->texture = node.str("texture", "");
        m->paint = node.colors("paint");
        m->caption = node.str("caption", "");
        m->captionColor = node.color("captionColor", m->captionColor);
        // Must come after the colour is read: an alpha of 0.5 makes the material transparent
        // unless the asset sets the flag itself.
        m->transparent = node.flag("transparent", m->color.a < 1);
        e.material = std::move(m);
    } else if (kind == "mesh") {
        e.mesh = std::make_unique<Mesh>(buildMesh(node));
        e.mesh->name = path;
    } else if (kind == "clip") {
        const AnimationClip* c = clipFrom(node, path);
        // clipFrom returns a clip that inlineClips_ owns, so the entry takes its own copy.
        e.clip = std::make_unique<AnimationClip>(*c);
    } else if (kind == "animator") {
        auto c = std::make_unique<AnimatorController>();
        c->path = path;
        // An inline clip is named after its animator and trigger, as in "door#open" for trigger
        // "open" of "door". Triggers that name a clip share the registered one.
        for (auto& [trigger, clipNode] : node.at("triggers").members())
            c->triggers[trigger] = clipFrom(clipNode, path + "#" + trigger);
        e.controller = std::move(c);
    } else if (kind == "template") {
        auto t = std::make_unique<Template>();
        t->path = path;
        // No object is built here; the node is kept for instantiation to read later.
        t->root = node.at("object");
        e.templ = std::move(t);
    } else {
        node.fail("kind", "unknown resource kind '" + kind + "'");
    }
    entries_[path] = std::move(e);
}

// A text node returns the shared registered mesh. Each call with an inline shape builds a new mesh
// and keeps it as long as this object lives, even when the shape is the same.
const Mesh* Resources::meshFrom(const AssetNode& node) {
    if (node.isString()) {
        const Mesh* m = mesh(node.asString());
        if (!m) throw AssetError(node.file(), node.line(), node.pointer().substr(1), "no mesh named " + node.asString());
        return m;
    }
    inlineMeshes_.push_back(std::make_unique<Mesh>(buildMesh(node)));
    return inlineMeshes_.back().get();
}

// The member pointer selects which kind to read. An unknown path and an entry of another kind both
// give null, since an entry fills only the field of its own kind.
template <class T, class F>
static const T* lookup(const std::map<std::string, F>& m, const std::string& path, std::unique_ptr<T> F::*field) {
    auto it = m.find(path);
    return it == m.end() ? nullptr : (it->second.*field).get();
}

const Material* Resources::material(const std::string& p) const { return lookup(entries_, p, &Entry::material); }
const Mesh* Resources::mesh(const std::string& p) const { return lookup(entries_, p, &Entry::mesh); }
const AnimationClip* Resources::clip(const std::string& p) const { return lookup(entries_, p, &Entry::clip); }
const AnimatorController* Resources::controller(const std::string& p) const {
    return lookup(entries_, p, &Entry::controller);
}
const Template* Resources::templ(const std::string& p) const { return lookup(entries_, p, &Entry::templ); }

Mesh buildMesh(const AssetNode& n) {
    std::string shape = n.str("shape");
    // Read for all shapes, though box and quad have no use for it.
    int seg = n.integer("segments", 24);
    Mesh m;
    if (shape == "sphere") m = meshes::sphere(n.num("diameter", 1), seg, n.integer("rings", 16));
    else if (shape == "box") m = meshes::box(n.vec3("size", {1, 1, 1}));
    else if (shape == "capsule") m = meshes::capsule(n.num("radius", 0.5f), n.num("height", 2), seg);
    else if (shape == "disc") m = meshes::disc(n.num("radius", 0.5f), seg);
    else if (shape == "quad") m = meshes::quad(n.num("width", 1), n.num("height", 1));
    else if (shape == "domeShell") m = meshes::domeShell(n.num("radius", 10), seg, n.integer("rings", 12));
    else if (shape == "cone") m = meshes::cone(n.num("radius", 0.5f), n.num("height", 1), seg);
    else if (shape == "torus") m = meshes::torus(n.num("radius", 0.5f), n.num("tube", 0.1f), seg, n.integer("sides", 12));
    else n.fail("shape", "unknown mesh shape '" + shape + "'");
    // The shape functions leave the bounds at zero, so they are computed here, once the positions
    // are in place.
    m.computeBounds();
    return m;
}

}  // namespace pd
