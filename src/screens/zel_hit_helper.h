#pragma once
// The behaviour on every button and on the play panel "btPanel": presses, screens, the game's
// flow, the fly's push and the game's timed routines. Its members are defined in the folder of
// the subsystem they belong to (screens/, bubbles/, fly/, scoring/).
#include <optional>
#include <string>

#include "platform/engine/engine.h"

namespace pd {

class ZelHitHelper : public Behaviour {
public:
    // Cached by the start hook for the operations that run on this instance.
    ObjectRef SpherePound;
    ObjectRef buratos;
    ObjectRef Capsule;
    ObjectRef Cone;
    ObjectRef Torus;
    bool zaschelka_inpulse_capsule = false;
    RoutineHandle myDelayOnBtPanelHitEnabled;
    RoutineHandle myDelayOnMyAds;
    RoutineHandle myDelayBtnColorRepaint;
    RoutineHandle myRotateWing;
    RoutineHandle myCountDown;
    RoutineHandle myDelayOnGameOverHiding;
    RoutineHandle myDelayCheat;
    RoutineHandle myRequestForInterstitial;
    RoutineHandle myRequestForBanner;

    // Hooks (screens/).
    void start() override;
    bool handlesPress() const override { return true; }
    void onPointerDown(const PressEvent& e) override;

    // Screens (screens/).
    void myScreenManager(const std::string& screenName);

    // Bubbles (bubbles/).
    GameObject* myBubble(GameObject* go, const std::string& b_index_name);
    void resumeAfterPausedAndDestroy();

    // Fly (fly/).
    void myFly(GameObject* go);
    void fly_impulsing();
    void fixedUpdate() override;
    Routine txtS_Blink(float waitTime);

    // Game end and ads (scoring/).
    void newEndingGame();
    void initVenki();

private:
    // screens/
    struct Transition;  // a row of the screen manager's table
    static const Transition* transitionFor(const std::string& from, const std::string& to);
    std::optional<Vec3> onStagePosition();
    bool runTransition(const Transition& row, Vec3 onStage);
    bool greetOnBegin();
    bool myStandartChangeScreen(const std::string& screenName);
    bool animateScreen(const std::string& screen, const char* controllerPath, const char* trigger);
    bool showScreen(const std::string& screen);
    bool hideScreen(const std::string& screen);
    bool placeScreen(const std::string& screen, Vec3 worldPosition);
    void startReenableDelay(float seconds);
    Routine DelayOnBtPanelHitEnabled(float myTime);
    void playMySound();
    void makeStart();
    void startGame();
    void myClearEnabledObjects();
    Routine DelayBtnColorRepaint(float myTime);
    Routine DelayCheat(std::string cheat_name);
    bool dispatch(const std::string& name);
    // One per button; false when a missing object or material ended the action.
    bool pressBack();
    bool pressPause();
    bool pressAds();
    bool pressClose();
    bool pressResume();
    bool pressCloseAds();
    bool pressPlayMore();
    bool pressStart();
    bool pressPanel();
    bool pressSound();
    bool pressLevel();
    bool pressScore();
    bool pressRate();
    void fillHighScoreTable();
    void clickSound();
    void countCheatPress(const std::string& name);
    void updateGrowthLatch();

    // bubbles/
    void savePauseSnapshot();

    // fly/
    Routine RotateWing(float myTime);

    // scoring/
    Routine CountDown(float myTime);
    void restartCountDown();
    Routine RequestForAds(std::string ads_name);
    Routine DelayOnGameOverHiding();
    Routine DelayOnMyAds();
};

}  // namespace pd
