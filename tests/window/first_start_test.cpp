// The game in a real window of an X server, driven from outside as a player's keyboard and mouse drive it.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "playtest/playtest.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/screen.h"

namespace gm {
namespace {

using Clock = std::chrono::steady_clock;

/// An X server on a free display, for as long as this object or its process lives.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const char* screen = "1920x1080x24") {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("no pipe for Xvfb");
        const std::string answerTo = std::to_string(ends[1]);
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execlp("Xvfb", "Xvfb", "-displayfd", answerTo.c_str(), "-screen", "0", screen, "-noreset",
                   "-nolisten", "tcp", nullptr);
            _exit(EXIT_FAILURE);
        }
        close(ends[1]);
        // The server names its display once it takes clients.
        std::string display = ":";
        for (char digit; read(ends[0], &digit, 1) == 1 && digit != '\n';) display += digit;
        close(ends[0]);
        if (display == ":") throw std::runtime_error("Xvfb did not start");
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    ~VirtualDisplay() {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }

private:
    pid_t server_ = 0;
};

/// Waits for states and never for a time, so that a busy machine cannot fail it.
class RealWindow : public testing::Test {
protected:
    RealWindow() {
        Window::ForceWindowed();
        Window::Open();
    }

    static void Xdotool(const std::string& commands) {
        ASSERT_EQ(std::system(("xdotool search --name Gravemire " + commands).c_str()), 0) << commands;
    }

    /// Only the last frame is drawn: without a graphics card that is most of the work.
    void Frames(int count) {
        for (int left = count; left > 0; --left) engine.Step(1.f / 60, left == 1);
    }

    /// Does `attempt` until the condition holds.
    bool Reach(
        const std::function<bool()>& condition, const std::function<void()>& attempt = [] {}) {
        const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (Clock::now() > deadline) return false;
            attempt();
            Frames(20);
        }
        return true;
    }

    static bool Shows(const std::string& path) {
        return std::ranges::any_of(FindObjects(path),
                                   [](Ref<SceneObject> found) { return IsOnShow(*found); });
    }

    static void Click(const std::string& path) {
        if (!Shows(path)) return;
        try {
            const Cell point = PointOf(path);
            Xdotool(fmt::format("mousemove --window %1 {} {} click 1", point.x, Window::Size().y - point.y));
        } catch (const PlayError&) {
            // It is still covered by a fade.
        }
    }

    /// With no window named, the events take the way of a real keyboard's.
    static void Keyboard(const std::string& commands) {
        Xdotool("windowfocus %1");
        ASSERT_EQ(std::system(("xdotool " + commands).c_str()), 0) << commands;
    }

    VirtualDisplay display;
    TemporaryFolder data;
    Engine engine{{.dataFolder = data.Path(), .headless = false, .windowed = true}};
};

TEST_F(RealWindow, AFirstStartReachesPlayByKeyboardAndMouseAtItsFrameCap) {
    engine.LoadScene("mainMenu");
    ASSERT_TRUE(Reach([] { return bool(GameManager::LocalHero()); }, [] { Click("Language/English"); }));
    // The default input type; the keys steer with every type.
    EXPECT_EQ(GameManager::Instance->inputType, GameManager::InputTypes::STICK);

    // E turns the pages of the tutorial's greeting.
    const Ref<Character> hero = GameManager::LocalHero();
    const Vec2 start = hero->Position();
    Keyboard("keydown w keydown d");
    ASSERT_TRUE(Reach([&] { return Distance(hero->Position(), start) > 1; }, [] { Keyboard("key e"); }));
    Keyboard("keyup w keyup d");
    // Each of these taps begins and ends between two frames, as a player's can on a slow machine.
    const auto pause = [] { Keyboard(Time::Scale() == 0 ? "key e" : "key Escape"); };
    ASSERT_TRUE(Reach([] { return Shows("Menu/Continue"); }, pause));
    ASSERT_TRUE(Reach([] { return !Shows("Menu/Continue"); }, [] { Click("Menu/Continue"); }));

    // A new game's settings cap the frame rate at 30.
    EXPECT_EQ(Window::FrameCap(), 30);
    const Clock::time_point before = Clock::now();
    for (int frame = 0; frame <= 16; ++frame) Window::WaitForNextFrame();
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(500));
}

TEST(SmallScreen, AWindowLargerThanTheScreenShrinksToItInItsOwnShape) {
    const VirtualDisplay display("1280x720x24");
    Window::ForceWindowed();
    Window::Open();
    const TemporaryFolder data;
    const Engine engine{{.dataFolder = data.Path(), .headless = false, .windowed = true}};
    Window::SetResolution(1920, 1080, false);
    EXPECT_EQ(Window::Size(), Cell(1280, 720));
    Window::SetResolution(1024, 768, false);
    EXPECT_EQ(Window::Size(), Cell(960, 720));
}

TEST(FramePacing, AFrameIsShownAtItsTurnNotAsSoonAsItIsDrawn) {
    const VirtualDisplay display("1280x720x24");
    Window::ForceWindowed();
    Window::Open();
    // A beat long enough that reading the screen cannot take it up.
    constexpr int kSlowCap = 4;
    constexpr auto kBeat = std::chrono::milliseconds(1000 / kSlowCap);
    Window::SetFrameCap(kSlowCap);
    const Cell middle = Window::Size() / 2;
    const auto draw = [](Color color) {
        Graphics::SetTarget(nullptr);
        Graphics::Clear(color);
        Graphics::Present();
    };
    // The first frame has no turn to wait for; the loop's wait leaves it to the next step.
    const Clock::time_point began = Clock::now();
    draw(Color::kGreen);
    Window::WaitForNextFrame();
    Window::ShowWaitingFrame();
    ASSERT_EQ(PixelOnScreen(middle), kGreen);
    EXPECT_LT(Clock::now() - began, kBeat);

    // The next is shown at its turn, a beat after the first, while the game goes on.
    draw(Color::kRed);
    Window::WaitForNextFrame();
    EXPECT_EQ(PixelOnScreen(middle), kGreen);
    Window::ShowWaitingFrame();
    EXPECT_EQ(PixelOnScreen(middle), kRed);
    EXPECT_GE(Clock::now() - began, kBeat);

    // A step that did not wait for it leaves it to the loop's next wait.
    draw(Color::kBlue);
    Window::WaitForNextFrame();
    EXPECT_EQ(PixelOnScreen(middle), kRed);
    Window::WaitForNextFrame();
    EXPECT_EQ(PixelOnScreen(middle), kBlue);
    EXPECT_GE(Clock::now() - began, 2 * kBeat);

    // Without the waits each frame is shown once drawn, on top of the one before.
    draw(Color::kGreen);
    draw(Color::kRed);
    Window::ShowWaitingFrame();
    EXPECT_EQ(PixelOnScreen(middle), kRed);
    Window::SetFrameCap(60);
}

/// The window's size as the X server has it, which is what the player sees.
Cell GeometryOnScreen() {
    FILE* const answer = popen("xdotool search --name Gravemire getwindowgeometry --shell", "r");
    Cell size;
    char line[128];
    while (answer && std::fgets(line, sizeof line, answer)) {
        std::sscanf(line, "WIDTH=%d", &size.x);
        std::sscanf(line, "HEIGHT=%d", &size.y);
    }
    if (answer) pclose(answer);
    return size;
}

TEST(NoWindowManager, TheFullScreenIsTheWholeScreenAndTheGameDrawsForIt) {
    const VirtualDisplay display("1920x1080x24");
    Window::SetResolution(1280, 720, true);
    Window::Open();
    const TemporaryFolder data;
    const Engine engine{{.dataFolder = data.Path(), .headless = false}};
    EXPECT_EQ(GeometryOnScreen(), Cell(1920, 1080));
    EXPECT_EQ(Window::Size(), Cell(1920, 1080));

    Window::SetResolution(1280, 720, false);
    EXPECT_EQ(GeometryOnScreen(), Cell(1280, 720));
    Window::SetResolution(1280, 720, true);
    EXPECT_EQ(GeometryOnScreen(), Cell(1920, 1080));
}

}  // namespace
}  // namespace gm
