/*
 * Checks how YAML content becomes objects and definitions, and what is said when it is wrong.
 * AddContent puts small files in place under a path; Spawn, Catalogue or CheckContent then reads
 * them. Charm, Gadget and NeedyGadget serve as targets, with fields of different kinds, a method
 * to bind and a required reference.
 */
#include "engine/content/content_check.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Charm : public Definition {
public:
    std::string id;
    int power = 0;
    Asset<Charm> twin;
    FIELDS(id, power, twin)
};

class Gadget : public Component {
public:
    enum class Mode { slow, fast };

    int size = 0;
    Mode mode = Mode::slow;
    Color color;
    Asset<Charm> charm;
    Ref<SceneObject> target;
    std::vector<Ref<Gadget>> parts;
    Event<int> onUse;
    FIELDS(size, mode, color, charm, target, parts, onUse)
    METHODS(Grow)

    void Grow(int by) { size += by; }
};

// Takes over Gadget's fields and only adds that target must be set; CheckContent reports it when
// it is not.
class NeedyGadget : public Gadget {
public:
    REQUIRED(target)
};

REGISTER_DEFINITION(Charm, Definition)
REGISTER_COMPONENT(Gadget, Component)
REGISTER_COMPONENT(NeedyGadget, Gadget)

using Content = EngineTest;

TEST_F(Content, TheGamesAndTheTestsOwnIsSound) {
    EXPECT_THAT(CheckContent(), IsEmpty());
}

TEST_F(Content, TemplatesExtendPlaceAndRepeat) {
    AddContent("templates/kit/part.yaml", "{Gadget: {size: 1, target: Icon}, children: {Icon: {}}}");
    AddContent("templates/kit/box.yaml", R"(
layer: Mobs
Gadget: {size: 2, color: gold4 0.5, target: Lid}
children: {Lid: {}, Icon: {}, Row: {}}
)");
    // The changes are laid over kit/box: a child given as ~ is removed, {1..3} makes three
    // children and $i is the number of each.
    const Ref<SceneObject> box = Spawn(R"(
extends: box
NeedyGadget: {mode: fast, target: kit/part, parts: Row/*}
children:
  Lid: ~
  Row/Part{1..3}: {extends: kit/part, Gadget: {size: $i}}
)");
    // The NeedyGadget takes the place of the template's Gadget and keeps its size and colour, so
    // there is one component and not two.
    ASSERT_EQ(box->Components().size(), 1u);
    const Ref<NeedyGadget> gadget = box->Get<NeedyGadget>();
    EXPECT_EQ(gadget->size, 2);
    EXPECT_EQ(gadget->mode, Gadget::Mode::fast);
    EXPECT_EQ(gadget->color, Color::Parse("#FFEE94")->WithAlpha(0.5f));
    // A template path leaves the reference on the template itself, while Icon in each part means
    // that part's own child.
    EXPECT_TRUE(gadget->target->IsTemplate());
    EXPECT_FALSE(box->Child("Lid"));

    ASSERT_EQ(gadget->parts.size(), 3u);
    const Ref<Gadget> last = gadget->parts.back();
    EXPECT_EQ(last->size, 3);
    EXPECT_EQ(last->object->Layer(), 11);
    EXPECT_EQ(last->target, box->Child("Row/Part3/Icon"));
}

TEST_F(Content, BoundCallsReachTheCopysOwnObjects) {
    const Ref<SceneObject> box = Spawn(R"yaml(
NeedyGadget: {}
children:
  Lamp: {Gadget: {}}
  Switch: {Gadget: {onUse: [NeedyGadget.Grow(10), Lamp:Grow, Lamp:SetActive(false)]}}
)yaml");
    // Grow(10) keeps its written argument, while Lamp:Grow has none and takes the raised 3.
    box->Child("Switch")->Get<Gadget>()->onUse.Raise(3);
    EXPECT_EQ(box->Get<Gadget>()->size, 10);
    EXPECT_EQ(box->Child("Lamp")->Get<Gadget>()->size, 3);
    EXPECT_FALSE(box->Child("Lamp")->IsActive());
}

TEST_F(Content, DefinitionsInheritReferToEachOtherAndCopy) {
    AddContent("definitions/kit/charms.yaml", R"(
base: {abstract: true, type: Charm, id: $name, power: 1}
charm_sun: {extends: base, twin: charm_moon}
charm_moon: {extends: base, power: 2, twin: kit/charms/charm_sun}
)");
    const Asset<Charm> sun = Catalogue::Load<Charm>("charm_sun");
    EXPECT_EQ(sun->id, "charm_sun");
    // The twins point at each other, and the same asset comes back round the ring instead of a
    // second copy.
    EXPECT_EQ(sun->twin->twin, sun);
    EXPECT_THAT(Catalogue::LoadAll<Charm>("kit/"), ElementsAre(sun, sun->twin));

    sun.Copy()->power = 9;
    EXPECT_EQ(sun->power, 1);
    // An abstract entry serves only to be extended and cannot be loaded itself. A miss gives an
    // empty asset instead of an exception.
    for (const char* miss : {"kit/charms/base", "nothing", "../definitions/kit/charms/charm_sun", ""}) {
        EXPECT_FALSE(Catalogue::Load<Charm>(miss)) << miss;
    }
}

TEST_F(Content, EachMistakeIsNamedWithItsPlace) {
    // The index of a case becomes the number of its file, and bad8, bad9 and bad10 are written
    // into the messages, so a case put in before them shifts those numbers.
    const std::pair<std::string, std::string> cases[] = {
        {"Widgit: {}", "unknown component or key 'Widgit'"},
        {"Gadget: {sise: 1}", "Gadget has no field 'sise'"},
        {"Gadget: {size: big}", "expected a whole number"},
        {"Gadget: {mode: quick}", "unknown value 'quick'; expected one of slow, fast"},
        {"Gadget: {target: Nowhere}", "no object or template 'Nowhere'"},
        {"Gadget: {charm: nothing}", "unknown Definition 'nothing'"},
        {"Gadget: {onUse: Gadget.Shrink}", "Gadget has no method 'Shrink'"},
        {"Gadget: {onUse: Grow(much)}", "Grow does not take that argument"},
        {"NeedyGadget: {}", "NeedyGadget of bad8 needs 'target'"},
        {"Animator: {states: {states: {Idle: {Arn:x: 1}}}}", "bad9 has no 'Arn:x' to animate"},
        {"Animator: {states: {states: {Idle: {events: {1: Wave}}}}}", "nothing on bad10 answers 'Wave'"},
        {"tag: again", "duplicate key 'tag'"},
        {"extends: nothing", "no 'nothing' among the templates"},
        {"layer: ]", "did not find expected node content"},
        {"layer: 3", "layers.yaml names no layer 3"},
        {"layer: " + std::string(100000, '['), "nested too deeply"},
    };
    for (int i = 0; i < Count(cases); ++i)
        AddContent(fmt::format("templates/bad{}.yaml", i), "tag: x\n" + cases[i].first);
    AddContent("templates/loop.yaml", "children: {Inner: {extends: loop}}");

    const ContentProblems problems = CheckContent();
    for (int i = 0; i < Count(cases); ++i) {
        EXPECT_THAT(problems, testing::Contains(
                                  HasSubstr(fmt::format("templates/bad{}.yaml:2: {}", i, cases[i].second))));
    }
    EXPECT_THAT(problems, testing::Contains("templates/loop.yaml:1: the file extends or places itself"));
}

}  // namespace
}  // namespace gm
