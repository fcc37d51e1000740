/*
 * Runs small state machines written as YAML and checks which events, exits and animated values
 * come out. A case spawns an object, sets triggers or parameters on its Animator, lets time pass
 * and then reads the state's name, the animated fields or the notes. Events and hooks leave those
 * notes through Stage, so their order shows the order of the calls.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_set.h"
#include "engine/physics/physics.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Stage : public Component {
public:
    Color tint;
    std::string caption;
    std::vector<std::string> notes;
    FIELDS(tint, caption)
    METHODS(Note, Vanish)

    void Note(const std::string& text) { notes.push_back(text); }
    // Turns off the very object whose Animator makes the call, which ends the state in the middle
    // of an event list.
    void Vanish() { object->SetActive(false); }
};
REGISTER_COMPONENT(Stage, Component)

class NotingHook : public StateHook {
public:
    void OnEnter(Animator& animator) override {
        animator.Get<Stage>()->Note(fmt::format("hook{}", ++entries_));
    }
    void OnExit(Animator& animator) override { animator.Get<Stage>()->Note("unhook"); }

private:
    int entries_ = 0;
};
REGISTER_DEFINITION(NotingHook, StateHook)

class AnimatorTest : public EngineTest {
public:
    // A second call spawns another object and points the references at it. Arm starts at x = 1,
    // the value that restore must bring back.
    void Make(std::string_view states) {
        const auto object = Spawn(fmt::format(
            "{{Stage: {{}}, Animator: {{states: {}}}, children: {{Arm: {{position: [1, 0]}}}}}}", states));
        animator = object->Get<Animator>();
        stage = object->Get<Stage>();
        arm = object->Child("Arm");
    }
    std::vector<std::string> TakeNotes() { return std::exchange(stage->notes, {}); }

    Ref<Animator> animator;
    Ref<Stage> stage;
    Ref<SceneObject> arm;
};

TEST_F(AnimatorTest, EachEventFiresOnceHoweverLongTheFrame) {
    Make(
        "{states: {Hit: {trigger: true, events: {0: Note(a), 0.1: Note(b), 0.2: Note(c)}},"
        " Spin: {while: spin, loop: true, length: 0.1, events: {0.05: Note(turn)}}}}");
    // Steps of 0.3 s pass 0, 0.1 and 0.2 in one frame, and the notes must still come once each and
    // in order.
    for (const float frame : {0.004f, 0.3f}) {
        animator->SetTrigger("Hit");
        for (float time = 0; time < 1; time += frame) engine->Step(frame);
        EXPECT_THAT(TakeNotes(), ElementsAre("a", "b", "c"));
        EXPECT_EQ(animator->StateName(), "Idle");
    }
    animator->SetBool("spin", true);
    // The loop of 0.1 s is due to note its turn at 0.05, 0.15 and 0.25, all within this one step.
    engine->Step(0.27f);
    EXPECT_EQ(TakeNotes().size(), 3u);
}

TEST_F(AnimatorTest, AnInterruptionRunsTheExitFirstAndDropsLaterEvents) {
    AddContent("definitions/test_hooks.yaml", "noting: {type: NotingHook}");
    const auto states =
        "{restore: true, states: {"
        "Cast: {trigger: true, hooks: noting, onExit: Note(out), events: {0.5: Note(late)}, Arm:x: 5},"
        "Flinch: {trigger: true, length: 0.2, onEnter: Note(in)},"
        "Die: {like: Cast, events: {0.1: [Vanish, Note(late)]}}}}";
    Make(states);
    animator->SetTrigger("Cast");
    Play(0.1f);
    EXPECT_EQ(arm->LocalPosition().x, 5);
    animator->SetTrigger("Flinch");
    Play(1);
    EXPECT_THAT(TakeNotes(), ElementsAre("hook1", "unhook", "out", "in"));
    // Flinch does not animate Arm:x, so restore takes it from 5 back to 1.
    EXPECT_EQ(arm->LocalPosition().x, 1);

    Make(states);
    animator->SetBool("Block", true);
    // Die gets the hook and onExit through like. Vanish ends it at 0.1 s, so the Note(late) behind
    // it in the same list is dropped, and Block is cleared once the object is off.
    animator->SetTrigger("Die");
    Play(1);
    EXPECT_THAT(TakeNotes(), ElementsAre("hook1", "unhook", "out")) << "each animator has its own hook";
    EXPECT_FALSE(animator->GetBool("Block"));
}

TEST_F(AnimatorTest, ATriggerWaitsForALockedStateUnlessItIsReset) {
    Make(
        "{states: {Roll: {trigger: true, locked: true, length: 0.3, speed: pace, to: {Idle: Index > 1 and "
        "after 0.1}},"
        " Hit: {trigger: true, onEnter: Note(hit)}}}");
    // At pace 0.5 the 0.3 s clip lasts 0.6 s, so Roll still holds Hit back at 0.55 s and has let
    // it in by 0.65 s. Index is unset, which keeps the way to Idle shut.
    animator->SetFloat("pace", 0.5f);
    animator->SetTrigger("Roll");
    animator->SetTrigger("Hit");
    Play(0.55f);
    EXPECT_EQ(animator->StateName(), "Roll");
    Play(0.1f);
    EXPECT_THAT(TakeNotes(), ElementsAre("hit"));

    animator->SetInt("Index", 2);
    animator->SetTrigger("Roll");
    animator->SetTrigger("Hit");
    Play(0.1f);
    animator->ResetTrigger("Hit");
    // Only 0.25 s of the 0.6 s have been played by the end of this, so it is the condition on
    // Index that leads to Idle.
    Play(0.15f);
    EXPECT_EQ(animator->StateName(), "Idle");
    EXPECT_THAT(TakeNotes(), IsEmpty());
}

TEST_F(AnimatorTest, AWayOutOpensAsItsTimeComesOrAsAParameterChanges) {
    const auto states =
        "{parameters: {hold: true}, start: Aim, states: {Aim: {loop: true, length: 1, to: {Shoot: after 0.3 "
        "and ready, Rest: end and not hold}}, Shoot: {}, Rest: {}}}";
    Make(states);
    Play(0.1f);
    animator->SetBool("ready", true);
    Play(0.1f);
    EXPECT_EQ(animator->StateName(), "Aim");
    Play(0.15f);
    EXPECT_EQ(animator->StateName(), "Shoot") << "the time that the condition waits for has come";

    Make(states);
    Play(0.5f);
    animator->SetBool("ready", false);
    // This passes the end of the loop at 1 s while hold is true; the end must still count once
    // hold falls.
    Play(0.6f);
    EXPECT_EQ(animator->StateName(), "Aim");
    animator->SetBool("hold", false);
    Play(0.02f);
    EXPECT_EQ(animator->StateName(), "Rest") << "the clip has ended and the parameter changed since";
}

TEST_F(AnimatorTest, ASwitchStartsOffTurnsRoundMidwayAndLeavesTheRestAlone) {
    Make(
        "{switches: {Show: {time: 1, ease: linear, Stage.tint.a: [0, 1], Arm:active: [false, true], "
        "Stage.caption: [no, yes]}}}");
    EXPECT_FALSE(arm->IsActive());
    EXPECT_EQ(stage->tint.a, 0);

    stage->tint.r = 0.25f;
    // With the time scale at 0, only an unscaled clock moves the switch.
    animator->clock = AnimationClock::unscaled;
    Time::SetScale(0);
    animator->SetBool("Show", true);
    Frames(30);
    EXPECT_EQ(stage->caption, "yes");
    animator->SetBool("Show", false);
    Frames(30);
    // Half the way on gives an alpha of 0.5. The way back starts there and takes its full second
    // again, so after half of that 0.25 is left; the arm stays active until it is over.
    EXPECT_NEAR(stage->tint.a, 0.25f, 0.02f);
    EXPECT_TRUE(arm->IsActive());
    Frames(31);
    EXPECT_FALSE(arm->IsActive());
    EXPECT_EQ(stage->tint, (Color{0.25f, 1, 1, 0}));
}

TEST_F(AnimatorTest, RootMotionGoesAheadStopsAtWallsAndCanBeSwappedOut) {
    AddContent("animation/roller.yaml", "states: {Roll: {trigger: true, move: {0: 0, 0.3: 2}}}");
    AddContent("animation/still.yaml", "{extends: roller, rootMotion: false}");
    Spawn("{layer: Walls, BoxCollider: {}}", {0, 4});
    animator =
        Spawn("{layer: Heroes, rotation: 90, Body: {}, CircleCollider: {}, Animator: {states: roller}}")
            ->Get<Animator>();
    animator->object->SetRotation(90);
    const auto roll = [&] {
        animator->SetTrigger("Roll");
        Play(0.5f);
        return animator->Position().y;
    };
    EXPECT_NEAR(roll(), 2, 0.01f);
    // A free roll would end at 4, but the wall centred there stops the circle at 3.
    EXPECT_NEAR(roll(), 3, 0.03f);

    animator->object->SetRotation(270);
    animator->SetBool("Block", true);
    // The new set keeps Roll through extends but not its root motion, so y stays at 3. It has no
    // state until time is played, while parameters outlive the swap.
    animator->SetStates(Catalogue::Load<AnimationSet>("still"));
    EXPECT_EQ(animator->StateName(), "");
    EXPECT_NEAR(roll(), 3, 0.03f);
    EXPECT_EQ(animator->StateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Block"));
}

TEST_F(AnimatorTest, AClipPlayerPlaysByNameAndEndsOnTheLastKey) {
    const auto player = Spawn("ClipPlayer: {clips: {states: {jump: {y: {0.2: 3}}}}}")->Get<ClipPlayer>();
    EXPECT_FALSE(player->Play("fly"));
    EXPECT_TRUE(player->Play("jump"));
    Play(0.1f);
    EXPECT_TRUE(player->IsPlaying());
    Play(0.2f);
    EXPECT_FALSE(player->IsPlaying());
    // The only key is at 0.2 s; its value stays after the clip has ended.
    EXPECT_EQ(player->Position().y, 3);
}

TEST_F(AnimatorTest, MistakesInAFileAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"A: {lenght: 1}", "lenght"},
        {"A: {Stage.tnit: red}", "tnit"},
        {"A: {to: {B: end}}", "no state 'B'"},
        {"A: {to: {A: x is 2}}", "no condition"},
        {"A: {x: {0.2: 1, 0.1: 2}}", "must rise"},
        {"A: {loop: true}", "needs a length"},
        {"A: {length: 1, events: {2: Note}}", "past the clip's end"},
        {"A: {like: A}", "no state to be like"},
    };
    for (const auto& [state, reason] : cases) {
        const Node file = Node::Parse(fmt::format("states: {{{}}}", state), "clip.yaml");
        EXPECT_THAT([&] { AnimationSet::Read(file); },
                    testing::ThrowsMessage<ContentError>(HasSubstr(reason)));
    }
}

}  // namespace
}  // namespace gm
