/*
 * Checks how objects and components live: the order of their callbacks, searches, copies, scene
 * loads, routines and time. Test components write each callback into one shared list, and a test
 * steps the engine and compares the list with the order it expects. Taking the list also empties
 * it, so a check sees what happened since the last one. Destruction takes effect at the end of a
 * frame, which is why many checks let a frame pass first.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/engine_test.h"

namespace gm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Shared by the tests, so notes left by spawning have to be thrown away before a test listens for
// others.
std::vector<std::string> heard;

std::vector<std::string> Heard() {
    return std::exchange(heard, {});
}

/// Notes every callback under its object's name.
class Witness : public Component {
public:
    // What to create while being destroyed, which puts a new object into a scene that is being
    // taken down.
    Ref<SceneObject> leaves;
    Ref<Witness> other;
    // Makes both settable from YAML. There, other is given by an object's name, as in {other:
    // Hand}.
    FIELDS(leaves, other)

    void Note(const std::string& what) const { heard.push_back(Split(object->name, '(')[0] + ' ' + what); }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override {
        Note("destroyed");
        if (leaves) Scene::Create(leaves);
    }
};

class Stepper : public Witness {
public:
    void PhysicsStep() override { Note("physics"); }
    void FrameStep() override { Note("frame"); }
    void LateStep() override { Note("late"); }

    // The word is taken by value, because the routine goes on long after the caller's string is
    // gone.
    Routine Waits(Wait wait, std::string word) {
        AWAIT(wait);
        Note(word);
    }
    Routine Nests(int depth) {
        // The innermost call waits for a frame, and all the others wait for the call below them,
        // so the whole chain ends together.
        if (depth == 0) AWAIT(NextFrame());
        if (depth > 0) AWAIT(Nests(depth - 1));
    }
    Routine StopsItself() {
        // Stopping from within does not cut the routine off at once. It runs on to its next wait
        // and never comes back from there.
        StopAllRoutines();
        Note("goes on");
        AWAIT(NextFrame());
        Note("too far");
    }
    Routine Stumbles() {
        AWAIT(NextFrame());
        // Nothing sets other for the runner, so following the empty handle raises a fault before
        // anything is noted.
        other->Note("too far");
    }
};

/// Tells on which thread it was built.
class BuildMark : public Component {
public:
    // Static, since the test has no handle to a component that is still being built on another
    // thread. The value is read and written under the mutex.
    static inline std::mutex mutex;
    static inline std::condition_variable built;
    static inline std::optional<std::thread::id> builder;

    BuildMark() {
        const std::scoped_lock lock(mutex);
        builder = std::this_thread::get_id();
        built.notify_all();
    }
};

/// Classes that no other test makes, so that a search can ask about them before they have any component.
class Latecomer : public Witness {};
class Passerby : public Component {};

REGISTER_COMPONENT(Witness, Component)
REGISTER_COMPONENT(Stepper, Witness)
REGISTER_COMPONENT(BuildMark, Component)
REGISTER_COMPONENT(Latecomer, Witness)
REGISTER_COMPONENT(Passerby, Component)

class Objects : public EngineTest {
protected:
    /// Disabled, so that only its routines are heard.
    Ref<Stepper> Runner() {
        // Throws away the notes of its own creation. Routines run although the component is
        // disabled.
        const Ref<Stepper> runner = Spawn("Stepper: {enabled: false}")->Get<Stepper>();
        Heard();
        return runner;
    }
};

TEST_F(Objects, AFrameRunsInOrder) {
    const Ref<Stepper> stepper = Spawn("Stepper: {}")->Get<Stepper>();
    EXPECT_THAT(Heard(), ElementsAre("object created", "object enabled"));
    // Started in another order than they are due, so the list shows that the kind of wait decides
    // when each goes on.
    stepper->Run(stepper->Waits(FrameEnd(), "end"));
    stepper->Run(stepper->Waits(NextFrame(), "routine"));
    stepper->Run(stepper->Waits(NextPhysicsStep(), "moved"));
    // Asked for before the frame, yet the object goes through all of it and is disabled and
    // destroyed at its end.
    stepper->object->Destroy();
    // Exactly one physics step long, so that physics is heard once.
    engine->Step(Time::kPhysicsStep);
    EXPECT_THAT(Heard(), ElementsAre("object start", "object physics", "object moved", "object frame",
                                     "object routine", "object late", "object end", "object disabled",
                                     "object destroyed"));
    EXPECT_FALSE(stepper);
}

TEST_F(Objects, ActivationIsInheritedAndHidesFromSearches) {
    const Ref<SceneObject> parent = Spawn("{active: false, children: {Child: {tag: Mark, Stepper: {}}}}");
    Frames(1);
    // The child itself is active, but its parent is not, so even its creation has not been
    // announced.
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_FALSE(Scene::Find<Witness>() || Scene::FindByTag("Mark") || Scene::FindByName("Child"));

    parent->SetActive(true);
    EXPECT_THAT(Heard(), ElementsAre("Child created", "Child enabled"));
    EXPECT_EQ(Scene::Find<Witness>()->object, Scene::FindByTag("Mark"));
    parent->Child(0)->Destroy();
    // A destroyed child is still counted until the frame is over.
    EXPECT_EQ(parent->ChildCount(), 1);
    Frames(1);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_THAT(Scene::FindAll<Witness>(), IsEmpty());
}

TEST_F(Objects, SearchesSeeClassesThatCameAfterThemInOrderOfCreation) {
    const Ref<SceneObject> gone = Spawn("Passerby: {}");
    gone->Destroy();
    Frames(1);
    EXPECT_FALSE(Scene::Find<Passerby>());
    const Ref<Witness> first = Spawn("Witness: {}")->Get<Witness>();
    // Asked before any Latecomer exists. The same search further down must take in that class,
    // which derives from Witness.
    EXPECT_THAT(Scene::FindAll<Witness>(), ElementsAre(first));

    const Ref<Witness> late = Spawn("{Passerby: {}, Latecomer: {}, Stepper: {}}")->Get<Latecomer>();
    const Ref<Witness> last = Spawn("Witness: {}")->Get<Witness>();
    // By creation, not by class: the two from one object stand between the older and the newer
    // Witness.
    EXPECT_THAT(Scene::FindAll<Witness>(), ElementsAre(first, late, late->Get<Stepper>(), last));
    EXPECT_EQ(Scene::Find<Passerby>(), late->Get<Passerby>());

    // An object's own search skips what was taken away from the middle of its list.
    late->Get<Passerby>()->DestroyComponent();
    Frames(1);
    EXPECT_FALSE(late->Get<Passerby>() || Scene::Find<Passerby>());
    EXPECT_EQ(late->Get<Stepper>()->object, late->object);
}

TEST_F(Objects, ACopyPointsIntoItselfAndKeepsItsPoseUnderANewParent) {
    const Ref<SceneObject> original =
        Spawn("{Witness: {other: Hand}, children: {Hand: {position: [1, 0], Witness: {}}}}");
    const Ref<SceneObject> copy = Scene::Create(original, {5, 5}, 90);
    const Ref<SceneObject> hand = copy->Get<Witness>()->other->object;
    EXPECT_EQ(hand->Parent(), copy);
    // The hand is 1 to the right of its parent. Turned by 90 degrees that is 1 up, so from (5, 5)
    // it comes to (5, 6).
    EXPECT_EQ(hand->Position(), Vec2(5, 6));

    original->SetLocalScale({2, 2});
    hand->SetParent(original);
    EXPECT_EQ(hand->Position(), Vec2(5, 6));
    EXPECT_EQ(hand->Rotation(), 90);
    // Under a parent of scale 2 the hand's own scale has to become 0.5 for it to look the same in
    // the world.
    EXPECT_EQ(hand->WorldPose().scale, Vec2(1, 1));
    // The hand is now a child of this object, so the two would hang from each other in a ring.
    EXPECT_THROW(original->SetParent(hand), Fault);
}

TEST_F(Objects, ASceneLoadSparesOnlyWhatIsKept) {
    AddContent("templates/litter.yaml", "tag: Litter");
    AddContent("scenes/two.yaml", "children: {A: {Witness: {other: B}}, B: {Witness: {}}}");
    const Ref<Stepper> kept = Runner();
    kept->object->KeepAcrossScenes();
    // One second from here is after the load, so the routine shows that a kept object goes on
    // without a break.
    kept->Run(kept->Waits(Seconds(1), "woke"));
    const Ref<SceneObject> going = Spawn("Witness: {leaves: litter}");
    Frames(1);
    Heard();

    EXPECT_FALSE(Scene::Load("nowhere"));
    ASSERT_TRUE(Scene::LoadHeld("two"));
    Frames(2);
    // The new scene is held back, and the old one plays on meanwhile.
    EXPECT_TRUE(going);
    // Asking again lets the held scene go.
    ASSERT_TRUE(Scene::Load("two"));
    Play(1);
    // The old scene is gone before the new one is announced, and both new objects exist before
    // either starts.
    EXPECT_THAT(Heard(), ElementsAre("object disabled", "object destroyed", "A created", "A enabled",
                                     "B created", "B enabled", "A start", "B start", "object woke"));
    // The litter was created while its maker was being destroyed by the load, and it still must
    // not reach the new scene.
    EXPECT_FALSE(Scene::FindByTag("Litter"));
}

TEST_F(Objects, AFirstSceneIsBuiltWhileTheWindowOpensAndWiredAfterIt) {
    AddContent("scenes/two.yaml", "children: {A: {Witness: {other: B}, BuildMark: {}}, B: {Witness: {}}}");
    AddContent("scenes/broken.yaml", "children: {A: {Witness: {nonsense: 1}}}");
    // Static, so a value from an earlier build would end the wait below too early.
    BuildMark::builder.reset();
    Heard();
    std::vector<std::string> heardMeanwhile;
    engine->LoadSceneWhile("two", [&] {
        // Waits for the build, which could not happen if it waited for this.
        std::unique_lock lock(BuildMark::mutex);
        ASSERT_TRUE(BuildMark::built.wait_for(lock, std::chrono::seconds(30),
                                              [] { return BuildMark::builder.has_value(); }));
        EXPECT_NE(*BuildMark::builder, std::this_thread::get_id());
        // The components are built by now, but their callbacks have to wait until this function is
        // done.
        heardMeanwhile = heard;
    });
    EXPECT_THAT(heardMeanwhile, IsEmpty());
    EXPECT_THAT(Heard(),
                ElementsAre("A created", "A enabled", "B created", "B enabled", "A start", "B start"));
    EXPECT_EQ(Scene::FindByName("A")->Get<Witness>()->other->object, Scene::FindByName("B"));
    EXPECT_EQ(Scene::Name(), "two");

    // Either failure leaves the scene that plays.
    const auto opening = [] { throw std::runtime_error("no display"); };
    EXPECT_THROW(engine->LoadSceneWhile("two", opening), std::runtime_error);
    bool opened = false;
    // The build fails on its own thread, but the opening is still run to its end before the error
    // is thrown here.
    EXPECT_THROW(engine->LoadSceneWhile("broken", [&] { opened = true; }), ContentError);
    EXPECT_TRUE(opened);
    EXPECT_THROW(engine->LoadSceneWhile("nowhere", [] {}), ContentError);
    Frames(1);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_EQ(Scene::Name(), "two");
}

TEST_F(Objects, APauseStopsGameTimeOnly) {
    const Ref<Stepper> runner = Runner();
    Time::SetScale(0);
    // Game time stands still at scale 0, so of the two waits of 0.1 only the one in real time can
    // end.
    runner->Run(runner->Waits(Seconds(0.1f), "game"));
    runner->Run(runner->Waits(RealSeconds(0.1f), "real"));
    runner->After(0.2f, [&] { runner->Note("delayed"); });
    runner->After(
        0.2f, [&] { runner->Note("cancelled"); }, "label");
    runner->CancelDelayed("label");
    Play(1);
    EXPECT_THAT(Heard(), ElementsAre("object real"));

    Time::SetScale(1);
    Play(0.1f);
    EXPECT_THAT(Heard(), ElementsAre("object game"));
    // Delayed calls are not routines, so the one still due is heard when its 0.2 seconds of game
    // time are full.
    runner->StopAllRoutines();
    Play(0.1f);
    EXPECT_THAT(Heard(), ElementsAre("object delayed"));
}

TEST_F(Objects, RoutinesNestDeeply) {
    const Ref<Stepper> runner = Runner();
    // Deep enough to overflow the stack if each level were resumed from within the one above. One
    // frame must still end the lot.
    const RoutineHandle deep = runner->Run(runner->Nests(100000));
    EXPECT_TRUE(deep.IsRunning());
    Frames(1);
    EXPECT_FALSE(deep.IsRunning());
}

TEST_F(Objects, RoutinesEndWithTheirObjectAndAFaultEndsOneAlone) {
    const Ref<Stepper> runner = Runner();
    runner->Run(runner->StopsItself());
    const RoutineHandle cut = runner->Run(runner->Waits(NextFrame(), "too far"));
    runner->object->SetActive(false);
    // An inactive object takes on no routine: the handle given back is already finished.
    EXPECT_FALSE(runner->Run(runner->Waits(NextFrame(), "too far")).IsRunning());
    runner->object->SetActive(true);
    runner->Run(runner->Stumbles());
    // Due in the same frame as the one that faults, and it must run all the same.
    runner->Run(runner->Waits(NextFrame(), "unharmed"));
    Frames(2);
    // Stopping a routine that ended long ago does nothing.
    cut.Stop();
    EXPECT_THAT(Heard(), ElementsAre("object goes on", "object unharmed"));
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("Stepper: followed an empty handle to Witness")));
}

TEST_F(Objects, TheTimeSinceASceneLoadStartsAgainWithEachLoad) {
    AddContent("scenes/two.yaml", "children: {}");
    Play(2);
    engine->LoadScene("two");
    EXPECT_LT(Time::SinceSceneLoad(), 0.1f);
    Play(1.5f);
    EXPECT_NEAR(Time::SinceSceneLoad(), 1.5f, 0.05f);
    // The load starts its own count again but not the game's: 2 + 1.5 seconds have passed in all.
    EXPECT_GT(Time::Now(), 3.4f);
}

}  // namespace
}  // namespace gm
