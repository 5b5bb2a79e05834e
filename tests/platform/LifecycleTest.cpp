/*
 * These tests drive the headless HGE interface through the environment variables it reads.
 * hgeCreate hands out one reference-counted object, and states set on it read back. System_Start
 * runs the frame and render callbacks for a bounded number of frames with a fixed time step. A
 * queued event script for FrameDriver shows which focus and window events stop the game's time.
 * The log file, an input script and the Windows-1250 conversions are checked as well. The
 * callbacks take no arguments, so they share the file-scope interface pointer and counters, which
 * each test resets before running frames.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/FileSystem.h"
#include "platform/FrameDriver.h"
#include "platform/QuitSignals.h"
#include "platform/RenderStats.h"
#include "platform/TextEncoding.h"
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

namespace {

// Each test sets this pointer before Start, because the callbacks below have no other way to reach
// the interface.
HGE* g_hge = nullptr;
int g_frames = 0, g_renders = 0;
float g_lastDt = 0;

// Returning false keeps the loop going, so only DROVALIN_FRAMES or a RunFrames count bounds it.
bool CountFrame() {
    ++g_frames;
    g_lastDt = g_hge->Timer_GetDelta();
    return false;
}
// Exactly one quad is drawn per frame, so RenderStats::LastFrame().quads reads 1.
bool CountRender() {
    ++g_renders;
    g_hge->Gfx_BeginScene();
    hgeQuad q;
    g_hge->Gfx_RenderQuad(&q);
    g_hge->Gfx_EndScene();
    return false;
}
// Returning true on the third frame ends the loop when no frame count comes from the environment.
bool QuitAtThree() { return ++g_frames == 3; }

}  // namespace

// The second hgeCreate returns the same object, and it lives on while one reference remains. After
// the last Release, the next create starts from the default title. The 20 rounds check that full
// create, initiate, shutdown and release cycles leave nothing behind.
TEST(Lifecycle, OneSharedObjectThenAFreshOneAfterTheLastRelease) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    HGE* a = hgeCreate(HGE_VERSION);
    HGE* b = hgeCreate(HGE_VERSION);
    EXPECT_EQ(a, b);
    a->System_SetState(HGE_TITLE, "changed");
    b->Release();
    EXPECT_STREQ(a->System_GetState(HGE_TITLE), "changed") << "still alive with one reference";
    a->Release();
    for (int i = 0; i < 20; ++i) {
        HGE* c = hgeCreate(HGE_VERSION);
        EXPECT_STREQ(c->System_GetState(HGE_TITLE), "HGE") << "a fresh object";
        ASSERT_TRUE(c->System_Initiate());
        c->System_SetState(HGE_TITLE, "changed");
        c->System_Shutdown();
        c->Release();
    }
}

// After shutdown, a freed texture's width reads 0, BeginScene fails and Start returns false. A
// second Shutdown is accepted without effect.
TEST(Lifecycle, CallsAfterShutdownAreSafe) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    HGE* hge = hgeCreate(HGE_VERSION);
    ASSERT_TRUE(hge->System_Initiate());
    HTEXTURE tex = hge->Texture_Create(4, 4);
    hge->System_Shutdown();
    hge->Texture_Free(tex);
    EXPECT_EQ(hge->Texture_GetWidth(tex), 0);
    EXPECT_FALSE(hge->Gfx_BeginScene());
    hgeQuad q;
    hge->Gfx_RenderQuad(&q);
    hge->Gfx_EndScene();
    hge->System_Shutdown();
    EXPECT_FALSE(hge->System_Start());
    hge->Release();
}

TEST(Lifecycle, StatesRoundTripAndUnknownOnesAreIgnored) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_SCREENWIDTH, 800);
    hge->System_SetState(HGE_SCREENHEIGHT, 600);
    hge->System_SetState(HGE_FPS, 300);
    hge->System_SetState(HGE_HIDEMOUSE, true);
    hge->System_SetState(HGE_SHOWSPLASH, false);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_ICON, "106");
    EXPECT_EQ(hge->System_GetState(HGE_SCREENWIDTH), 800);
    EXPECT_EQ(hge->System_GetState(HGE_FPS), 300);
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    EXPECT_FALSE(hge->System_GetState(HGE_SHOWSPLASH));
    EXPECT_FALSE(hge->System_GetState(HGE_USESOUND));
    EXPECT_TRUE(hge->System_GetStateBool(HGE_WINDOWED));
    hge->System_SetStateBool(HGE_WINDOWED, false);
    EXPECT_FALSE(hge->System_GetStateBool(HGE_WINDOWED));
    // A string state that was never set reads as nullptr.
    EXPECT_EQ(hge->System_GetState(HGE_INIFILE), nullptr);

    // These enum values are cast from numbers outside their state sets. Setting them is ignored,
    // and reading gives false, 0 or nullptr.
    hge->System_SetStateBool(hgeBoolState(8), true);  // not a boolean state: ignored
    EXPECT_FALSE(hge->System_GetStateBool(hgeBoolState(8)));
    hge->System_SetStateInt(hgeIntState(999), 5);
    EXPECT_EQ(hge->System_GetStateInt(hgeIntState(999)), 0);
    hge->System_SetStateString(hgeStringState(77), "x");
    EXPECT_EQ(hge->System_GetStateString(hgeStringState(77)), nullptr);
    hge->System_SetStateFunc(hgeFuncState(3), CountFrame);
    EXPECT_EQ(hge->System_GetStateFunc(hgeFuncState(3)), nullptr);
    // Effect, music and stream loads each return handle 0 here.
    EXPECT_EQ(hge->Effect_Load("a.ogg"), 0u);
    EXPECT_EQ(hge->Music_Load("a.ogg"), 0u);
    EXPECT_EQ(hge->Stream_Load("a.ogg"), 0u);
    hge->Release();
}

// Start fails until both Initiate and a frame function are in place. DROVALIN_FRAMES=25 bounds the
// loop, and DROVALIN_DT fixes every delta at 0.02 whatever the wall time.
TEST(Lifecycle, StartRunsFramesFromTheEnvironmentWithFixedStep) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    ScopedEnv frames("DROVALIN_FRAMES", "25");
    ScopedEnv dt("DROVALIN_DT", "0.02");
    g_hge = hgeCreate(HGE_VERSION);
    g_frames = g_renders = 0;
    EXPECT_FALSE(g_hge->System_Start()) << "not initiated";
    ASSERT_TRUE(g_hge->System_Initiate());
    EXPECT_FALSE(g_hge->System_Start()) << "no frame function";
    g_hge->System_SetState(HGE_FRAMEFUNC, CountFrame);
    g_hge->System_SetState(HGE_RENDERFUNC, CountRender);
    EXPECT_TRUE(g_hge->System_Start());
    EXPECT_EQ(g_frames, 25);
    EXPECT_EQ(g_renders, 25);
    EXPECT_FLOAT_EQ(g_lastDt, 0.02f);
    EXPECT_EQ(RenderStats::FramesRun(), 25);
    EXPECT_EQ(RenderStats::LastFrame().quads, 1);
    g_hge->Release();
    // The driver leaves with its interface: nothing to run or count any more.
    EXPECT_EQ(FrameDriver::Live(), nullptr);
    // After Release no driver is live, so RunFrames runs nothing and returns 0, and the frame
    // count reads 0.
    EXPECT_EQ(FrameDriver::RunFrames(3), 0);
    EXPECT_EQ(RenderStats::FramesRun(), 0);
}

TEST(Lifecycle, FrameFunctionEndsTheLoop) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    // Unsetting the frame count leaves QuitAtThree as the only end. Without DROVALIN_DT the step
    // is 1/300 second.
    ScopedEnv frames("DROVALIN_FRAMES", nullptr);
    g_hge = hgeCreate(HGE_VERSION);
    g_frames = 0;
    ASSERT_TRUE(g_hge->System_Initiate());
    g_hge->System_SetState(HGE_FRAMEFUNC, QuitAtThree);
    EXPECT_TRUE(g_hge->System_Start());
    EXPECT_EQ(g_frames, 3);
    EXPECT_FLOAT_EQ(g_hge->Timer_GetDelta(), 1.0f / 300.0f);
    g_hge->Release();
}

TEST(Lifecycle, AWindowAwayStandsStillAndComesBackByOneStep) {
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    ScopedEnv frames("DROVALIN_FRAMES", nullptr);
    g_hge = hgeCreate(HGE_VERSION);
    ASSERT_TRUE(g_hge->System_Initiate());
    g_hge->System_SetState(HGE_FRAMEFUNC, CountFrame);
    // The counter is static so the captureless lambdas, which must convert to function pointers,
    // can reach it. A sum of 11 means both a loss and a gain were reported.
    static int focusCalls;  // lost 1, gained 10
    g_hge->System_SetState(HGE_FOCUSLOSTFUNC, [] { return ++focusCalls, false; });
    g_hge->System_SetState(HGE_FOCUSGAINFUNC, [] { return focusCalls += 10, false; });
    // Each row: the window's events of a pass, the focus calls, the frames
    // that 20 passes run (and so the game's steps of time).
    const struct {
        const char* events;
        int focusCalls, frames;
        bool quitSignal = false, dontSuspend = false;
    } rows[] = {
        {"", 0, 20},
        {"1 unfocus\n", 1, 0},
        {"1 focus\n", 10, 20},
        {"1 minimise\n", 0, 0},
        {"1 unfocus\n1 restore\n", 1, 0},  // still without the focus
        {"", 0, 20, true},                   // a quit signal is answered by a frame
        {"1 focus\n1 unfocus\n", 11, 0},
        {"1 minimise\n1 focus\n", 10, 0},
        {"1 unfocus\n1 restore\n1 focus\n", 11, 20},
        {"1 unfocus\n1 minimise\n", 1, 20, false, true},  // told not to stand still
    };
    // The handlers are installed first so that raising SIGTERM below is caught instead of ending
    // the test process.
    InstallQuitSignals();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.events);
        g_frames = focusCalls = 0;
        g_lastDt = 0;
        g_hge->System_SetState(HGE_DONTSUSPEND, row.dontSuspend);
        if (row.quitSignal) std::raise(SIGTERM);
        FrameDriver::QueueScript(row.events);
        // RunFrames returns the 20 passes even when the window stands still. The frame count is
        // read separately: with an unfocus followed by a restore, 0 frames run and one focus call
        // is made.
        EXPECT_EQ(FrameDriver::RunFrames(20), 20);
        // Clearing the signal keeps one row's SIGTERM from reaching the next row.
        ClearQuitSignal();
        EXPECT_EQ(focusCalls, row.focusCalls);
        EXPECT_EQ(g_frames, row.frames);
        // g_lastDt keeps its reset 0 when no frame ran; otherwise it is the default step of 1/300.
        EXPECT_FLOAT_EQ(g_lastDt, row.frames ? 1.0f / 300.0f : 0.0f);
    }
    RestoreQuitSignals();
    g_hge->Release();
}

TEST(Lifecycle, InputScriptFromTheEnvironment) {
    TempDir dir;
    // The close request at the third entry ends Start after two frames. The pressed key is no
    // longer reported once the loop has ended.
    ASSERT_TRUE(dir.Write("input.txt", "2 press 65\n3 close\n"));
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    ScopedEnv input("DROVALIN_INPUT", (dir / "input.txt").c_str());
    g_hge = hgeCreate(HGE_VERSION);
    g_frames = 0;
    ASSERT_TRUE(g_hge->System_Initiate());
    g_hge->System_SetState(HGE_FRAMEFUNC, CountFrame);
    EXPECT_TRUE(g_hge->System_Start()) << "the close request ends the loop";
    EXPECT_EQ(g_frames, 2);
    EXPECT_EQ(g_hge->Input_GetKey(), 0);
    g_hge->Release();
}

// An existing log is replaced, not appended to. System_Log formats like printf and ends each line
// with a newline.
TEST(Lifecycle, TextLogStartsAfreshAndTakesFormattedLines) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("app.log", "old run\n"));
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_LOGFILE, (dir / "app.log").c_str());
    hge->System_Log("----HINT: %s (%d).", "EntityManager is destroyed", 0);
    hge->Release();
    std::string text;
    ASSERT_TRUE(FileSystem::ReadFile(dir / "app.log", text));
    EXPECT_EQ(text.find("old run"), std::string::npos);
    EXPECT_NE(text.find("----HINT: EntityManager is destroyed (0).\n"), std::string::npos);
}

// TypedToCp1250 drops any character with no code-page equivalent. It also drops any input that is
// not valid UTF-8, such as a cut sequence or a byte that cannot start one.
TEST(TextEncoding, Windows1250RoundTrip) {
    const std::string czech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";  // Příliš žluťoučký kůň
    const std::string utf8 = Cp1250ToUtf8(czech);
    EXPECT_EQ(utf8, "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
    EXPECT_EQ(TypedToCp1250(utf8), czech);
    EXPECT_EQ(TypedToCp1250("\xE2\x82\xAC"), "\x80");  // euro sign
    EXPECT_EQ(TypedToCp1250("a\xE4\xB8\xAD" "b"), "ab");  // no such character
    EXPECT_EQ(TypedToCp1250("a\xC5"), "a") << "a cut sequence is dropped";
    EXPECT_EQ(TypedToCp1250("\x80x"), "x");
}
