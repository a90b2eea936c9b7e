// The best run drawn in place of the field under its controls, and a shared result saved as a
// picture in the player's pictures folder.
#include <cstdlib>
#include <fstream>

#include "bestrun/zel_best_run_watch.h"
#include "desktop/pictures_share.h"
#include "headless/driver.h"
#include "render/render_fixture.h"
#include "state/keys.h"
#include "support/temp_dir.h"

namespace pd::testing {
namespace {

// The desktop's sharing, with what it was asked to share kept.
struct KeptShare : ShareService {
    // Does the real saving, so the tests can read the picture back from the folder.
    desktop::PicturesShareService pictures;
    ShareRequest last;
    explicit KeptShare(const std::string& folder) : pictures(folder, POPDOME_SOURCE_ASSETS) {}
    // The request is copied before it is passed on, and the callback moves to the real service, so
    // the game still hears that service's own answer.
    void share(const ShareRequest& r, ShareSaid said) override {
        last = r;
        pictures.share(r, std::move(said));
    }
};

// Nothing but the folder exists until boot() is called, so each test calls it first. A folder for
// each test keeps the pictures of one from changing the file names in another.
struct BestRunRender : RenderTest {
    std::unique_ptr<GameDriver> game;
    std::shared_ptr<KeptShare> share;
    TempDir dir;

    void boot(const std::string& language = kEnglish) {
        DriverOptions o;
        o.language = language;
        o.record = true;
        // A fresh store in memory holds no earlier run, so the one played here becomes the best.
        o.bestRuns = std::make_shared<MemoryBestRunStore>();
        // The game and the fixture hold the same object, which lets a test look at the last
        // request after a press.
        o.share = share = std::make_shared<KeptShare>(dir.path.string());
        game = std::make_unique<GameDriver>(o);
    }
    // A game whose time runs out with the fly untouched: the first best of Day.
    void playToGameOver() {
        game->wait(1);
        game->press("btStart");
        game->wait(0.6);
        game->press("btPanel");
        game->wait(17);
        // ASSERT_EQ needs a function returning void and leaves only this one, not the test that
        // called it.
        ASSERT_EQ(game->prefs().getString(keys::game_status, ""), states::onGameOver);
    }
    // The point is for a 390 by 844 picture, so it fits only images drawn at that size. A missing
    // object fails the test and gives a zero point instead of a null dereference.
    Vec3 pointOf(Engine& e, const std::string& name) {
        GameObject* o = e.scene().find(name);
        EXPECT_TRUE(o) << name;
        return o ? screenPoint(e, o->transform().position(), 390, 844) : Vec3{};
    }
};

TEST_F(BestRunRender, TheWatchedRunIsDrawnInPlaceOfTheFieldWithItsControlsOverIt) {
    boot();
    playToGameOver();
    game->restart();
    game->wait(1);
    game->press("btScore");
    game->wait(1.2);
    game->press("btWatchBestRun");
    game->wait(4);  // into the watched game
    ZelBestRunWatch* watch = ZelBestRunWatch::of(game->engine());
    ASSERT_TRUE(watch && watch->watching());
    Engine& watched = watch->player()->engine();
    // The watched game has an engine and prefs of its own; its status shows that play has begun
    // there.
    ASSERT_EQ(watched.prefs().getString(keys::game_status, ""), states::onRun);

    // No time passes between the two drawings, so they show the same moment and can be compared
    // pixel by pixel.
    render::Image both = draw(game->engine(), 390, 844);
    render::Image alone = draw(watched, 390, 844);
    // Away from the controls the picture is the watched game's; the records below are not drawn.
    for (const char* name : {"txtTime", "txtHighScore1", "SpherePound"}) {
        // The time is looked up in the watched game. The other two are places in the outer scene,
        // where the picture must still match the watched game's.
        Vec3 p = name == std::string("txtTime") ? pointOf(watched, name) : pointOf(game->engine(), name);
        EXPECT_LE(difference(at(both, p), at(alone, p)), 6) << name << " " << str(at(both, p)) << " " << str(at(alone, p));
    }
    // The controls float over it.
    Vec3 speed = pointOf(game->engine(), "btWatchSpeed");
    EXPECT_TRUE(near(at(both, speed), 0.45f, 0.78f, 0.98f, 40)) << str(at(both, speed));
    // Rules out that the watched game merely has a like colour at this spot.
    EXPECT_GT(difference(at(both, speed), at(alone, speed)), 60);
}

TEST_F(BestRunRender, AShareOnTheDesktopSavesThePictureAndSaysWhere) {
    boot();
    playToGameOver();
    // The wave reached is read from the prefs rather than fixed here, as it goes into the file
    // names and the text.
    int wave = game->prefs().getInt(keys::bubbles_are_present, 0);
    std::string first = (dir.path / ("popdome-Day-wave-" + std::to_string(wave) + ".png")).string();
    // Sharing the same result again must not overwrite the first picture: for wave 3 the names
    // would be popdome-Day-wave-3.png and popdome-Day-wave-3-2.png.
    std::string second = (dir.path / ("popdome-Day-wave-" + std::to_string(wave) + "-2.png")).string();
    for (const std::string& path : {first, second}) {
        game->press("btShareGameOver");
        // There is no wait after the press, so the picture must be saved and the label set by the
        // time press() returns.
        EXPECT_EQ(game->find("txtShareSaid")->get<TextLabel>()->text, "saved " + path);
        render::Image card = render::readImage(path);
        EXPECT_EQ(card.width, 600);
        EXPECT_EQ(card.height, 315);
    }
    EXPECT_EQ(share->last.text, "I reached wave " + std::to_string(wave) + " on the Day level of Pop Dome.");
}

TEST_F(BestRunRender, AShareSpeaksThePlayersLanguage) {
    boot("de");
    playToGameOver();
    std::string wave = std::to_string(game->prefs().getInt(keys::bubbles_are_present, 0));
    game->press("btShareGameOver");
    EXPECT_EQ(share->last.text, "Ich habe in Pop Dome Welle " + wave + " auf der Stufe Tag erreicht.");
    EXPECT_EQ(share->last.waveLine, "WELLE " + wave);
    EXPECT_EQ(share->last.levelName, "Tag");
    // Only the words are translated: the level reads "Tag" in the message, while the file name
    // keeps "Day".
    EXPECT_EQ(game->find("txtShareSaid")->get<TextLabel>()->text,
              "gespeichert: " + (dir.path / ("popdome-Day-wave-" + wave + ".png")).string());
}

struct Env {
    const char* name;
    std::string value;  // empty: unset
};

// The last argument of setenv makes it replace a value that is already there.
void set(const Env& e) {
    if (e.value.empty()) ::unsetenv(e.name);
    else ::setenv(e.name, e.value.c_str(), 1);
}

TEST(PicturesFolder, FollowsTheEnvironmentThenTheUserDirsThenHome) {
    TempDir home;
    // The temporary folder serves as both home and config folder, so the file lies directly in it
    // and $HOME/Bilder becomes a path inside it.
    std::ofstream(home.file("user-dirs.dirs")) << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string h = home.path.string();
    struct Case {
        std::string pictures, config, want;
    };
    // In the first case the variable wins although the file is there too; in the last the config
    // folder has no such file, which leaves Pictures under home.
    const Case cases[] = {
        {"/srv/shots", h, "/srv/shots"},
        {"", h, h + "/Bilder"},
        {"", h + "/none", h + "/Pictures"},
    };
    // The values are copied before the loop changes them, and a null from getenv becomes "", as a
    // std::string cannot be built from null.
    Env saved[] = {{"HOME", std::getenv("HOME") ? std::getenv("HOME") : ""},
                   {"XDG_PICTURES_DIR", std::getenv("XDG_PICTURES_DIR") ? std::getenv("XDG_PICTURES_DIR") : ""},
                   {"XDG_CONFIG_HOME", std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : ""}};
    for (const Case& c : cases) {
        set({"HOME", h});
        set({"XDG_PICTURES_DIR", c.pictures});
        set({"XDG_CONFIG_HOME", c.config});
        // EXPECT rather than ASSERT, so a mismatch still lets the loop below put the environment
        // back.
        EXPECT_EQ(desktop::picturesFolder(), c.want);
    }
    for (const Env& e : saved) set(e);
}

}  // namespace
}  // namespace pd::testing
