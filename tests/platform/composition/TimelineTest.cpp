// The time arithmetic of compositions: how long they are, which child a time
// falls in, and where a seek puts each leaf.

#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/ProxyElement.h"

#include "FakeElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace composition;
using testing_support::FakeElement;

namespace {

// Appends the arguments from left to right, so their order is the order of the children. Each one
// is turned into a unique_ptr<Element> that takes ownership, so a named pointer has to be passed
// with std::move.
template <typename Composite, typename... Children>
std::unique_ptr<Composite> make(Children &&...children)
{
    auto composite = std::make_unique<Composite>();
    (composite->append(std::unique_ptr<Element>(std::forward<Children>(children))), ...);
    return composite;
}

std::unique_ptr<Element> gap(qint64 ms) { return std::make_unique<GapElement>(ms); }
std::unique_ptr<Element> fake(qint64 ms) { return std::make_unique<FakeElement>(ms); }

// Holds a function that builds the element rather than the element itself: the test framework
// copies its parameters, and a unique_ptr can't be copied.
struct DurationCase
{
    const char *name;
    std::function<std::unique_ptr<Element>()> build;
    qint64 duration;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const DurationCase &c, std::ostream *os) { *os << c.name; }

class Durations : public ::testing::TestWithParam<DurationCase>
{};

TEST_P(Durations, AddUpAlongSerialAndTakeTheLongestInParallel)
{
    EXPECT_EQ(GetParam().build()->duration(), GetParam().duration);
}

// Stands at namespace scope so that the lambdas in the table can use it without capturing it.
const qint64 unknown = Element::kUnknown;

// A serial adds up and a parallel takes the maximum: 1000 beside 500 + 2500 gives 3000. A negative
// gap counts as 0, so -500 and 200 give 200, not -300. One unknown length makes the whole sum or
// maximum unknown, even when the other children's lengths are known.
INSTANTIATE_TEST_SUITE_P(
    Table, Durations,
    ::testing::Values(
        DurationCase{"empty serial", [] { return std::make_unique<SerialElement>(); }, 0},
        DurationCase{"serial of gaps", [] { return make<SerialElement>(gap(1000), gap(2000), gap(1)); }, 3001},
        DurationCase{"negative gap takes no time", [] { return make<SerialElement>(gap(-500), gap(200)); }, 200},
        DurationCase{"parallel takes the longest",
                     [] { return make<ParallelElement>(gap(1000), make<SerialElement>(gap(500), gap(2500))); },
                     3000},
        DurationCase{"serial behind an unknown length",
                     [] { return make<SerialElement>(gap(100), fake(unknown), gap(100)); },
                     unknown},
        DurationCase{
            "parallel with an unknown length", [] { return make<ParallelElement>(gap(100), fake(unknown)); }, unknown},
        DurationCase{"proxy of nothing yet", [] { return std::make_unique<ProxyElement>(); }, unknown},
        DurationCase{"proxy shows its element's", [] { return std::make_unique<ProxyElement>(gap(700)); }, 700},
        DurationCase{"proxy hiding time",
                     [] {
                         auto proxy = std::make_unique<ProxyElement>(gap(700));
                         // With its time hidden the proxy must answer as if it were empty, though
                         // the gap inside still lasts 700.
                         proxy->setBlocked(Capability::Time | Capability::Seek);
                         return proxy;
                     },
                     unknown}));

TEST(SerialElement, TellsWhichChildATimeFallsIn)
{
    const auto serial = make<SerialElement>(gap(1000), gap(2000), gap(500));
    // The children start at 0, 1000 and 3000, and the serial ends at 3500. A start belongs to its
    // child and an end does not: 1000 is already child 1, and 3500, like any time before 0, is in
    // no child and gives -1.
    const std::vector<std::pair<qint64, int>> cases = {
        {-1, -1}, {0, 0}, {999, 0}, {1000, 1}, {2999, 1}, {3000, 2}, {3499, 2}, {3500, -1}};
    for (const auto &[ms, child] : cases)
        EXPECT_EQ(serial->childAt(ms), child) << ms;

    // A child of unknown length is on from its start; nothing after it is reached.
    const auto open = make<SerialElement>(gap(1000), fake(unknown), gap(500));
    EXPECT_EQ(open->childAt(500), 0);
    EXPECT_EQ(open->childAt(99999), 1);
}

// serial[gap 1000, A 2000, parallel[B 500, serial[gap 300, C 1000]], D 400]
struct Tree
{
    // The plain pointers are taken before the moves, because a, b, c and d are empty afterwards.
    // On the root's clock A starts at 1000, B at 3000, C at 3300 after its gap, and D at 4300; the
    // end is 4700.
    Tree()
    {
        auto a = std::make_unique<FakeElement>(2000);
        auto b = std::make_unique<FakeElement>(500);
        auto c = std::make_unique<FakeElement>(1000);
        auto d = std::make_unique<FakeElement>(400);
        leaves = {{"A", a.get()}, {"B", b.get()}, {"C", c.get()}, {"D", d.get()}};
        root = make<SerialElement>(
            gap(1000), std::move(a), make<ParallelElement>(std::move(b), make<SerialElement>(gap(300), std::move(c))));
        root->append(std::move(d));
    }

    // The leaves that are on, with their local times: "A@500 C@0".
    std::string on() const
    {
        std::string out;
        for (const auto &[name, leaf] : leaves)
            if (leaf->isOn())
                out += (out.empty() ? "" : " ") + name + "@" + std::to_string(leaf->at);
        return out;
    }

    // Owns the whole tree. The pointers in the map below are borrowed and hold only as long as
    // this does.
    std::unique_ptr<SerialElement> root;
    // A std::map goes through its names in alphabetical order, which fixes the order of the text
    // that on() builds: B comes before C.
    std::map<std::string, FakeElement *> leaves;
};

TEST(Composition, ASeekPutsEachLeafAtItsOwnTime)
{
    Tree tree;
    // The 1300 is the parallel: the longer of B's 500 and 300 + 1000 for the inner serial.
    EXPECT_EQ(tree.root->duration(), 1000 + 2000 + 1300 + 400);
    // At 3400 the parallel is at 400, so B is at 400 and C, behind its gap of 300, at 100. At 3500
    // B has ended and C runs on alone, until D takes over at 4300.
    const std::vector<std::pair<qint64, std::string>> cases = {
        {0, ""},
        {999, ""},
        {1000, "A@0"},
        {2999, "A@1999"},
        {3000, "B@0"},
        {3299, "B@299"},
        {3400, "B@400 C@100"},
        {3500, "C@200"},
        {4299, "C@999"},
        {4300, "D@0"},
        {4699, "D@399"},
        {4700, ""},
        {1500, "A@500"}, // and back
    };
    for (const auto &[ms, expected] : cases) {
        // The same tree goes through all the cases in turn, so each seek must also turn off the
        // leaves that the one before had turned on.
        tree.root->seekTo(ms);
        EXPECT_EQ(tree.on(), expected) << "seek to " << ms;
    }
}

TEST(Composition, LeavesBehindAnUnknownLengthAreNotReached)
{
    auto late = std::make_unique<FakeElement>(unknown);
    auto after = std::make_unique<FakeElement>(1000);
    FakeElement *lateLeaf = late.get();
    FakeElement *afterLeaf = after.get();
    const auto serial = make<SerialElement>(gap(1000), std::move(late), std::move(after));
    serial->seekTo(5000);
    // The gap takes 1000 of the 5000. The rest falls to the leaf of unknown length, which stays on
    // however late the time is.
    EXPECT_EQ(lateLeaf->at, 4000);
    EXPECT_FALSE(afterLeaf->isOn());

    // Once its length is known, the clock finds the leaf after it.
    int durationChanges = 0;
    QObject::connect(serial.get(), &Element::durationChanged, [&] { ++durationChanges; });
    // The new length must pass up to the serial and be announced there exactly once: 1000 + 3000 +
    // 1000 = 5000. The leaf behind now starts at 4000, so a seek to 4500 puts it at 500.
    lateLeaf->setDuration(3000);
    EXPECT_EQ(durationChanges, 1);
    EXPECT_EQ(serial->duration(), 5000);
    serial->seekTo(4500);
    EXPECT_FALSE(lateLeaf->isOn());
    EXPECT_EQ(afterLeaf->at, 500);
}

TEST(ProxyElement, HidesWhatItBlocksAndPutsALateElementWhereTheClockStands)
{
    auto proxy = std::make_unique<ProxyElement>();
    ProxyElement *p = proxy.get();
    const auto serial = make<SerialElement>(gap(1000), std::move(proxy), gap(1000));
    EXPECT_EQ(p->capabilities(), Capabilities(Capability::Load));
    EXPECT_EQ(serial->loadState(), LoadState::Loading); // the proxy has nothing yet
    // The load, the play and the seek all come while the proxy is empty. It has to remember them
    // for the element that arrives later.
    serial->load();
    EXPECT_EQ(p->loadState(), LoadState::Loading);
    serial->setPlaying(true);
    serial->seekTo(1500);

    // It arrives while its capabilities are still hidden: loaded, but not played or placed.
    auto element = std::make_unique<FakeElement>(2000, LoadState::Loading);
    FakeElement *real = element.get();
    // The block is set before the element goes in. In the other order the element could be played
    // and placed at once, and the checks for no seeks and no playing would fail.
    p->setBlocked(Capability::Play | Capability::Seek | Capability::Time | Capability::Audio);
    p->setElement(std::move(element));
    EXPECT_EQ(real->loads, 1);
    EXPECT_EQ(real->seeks, 0);
    EXPECT_FALSE(real->playing);
    EXPECT_EQ(serial->duration(), unknown);
    EXPECT_FALSE(serial->has(Capability::Seek));
    EXPECT_EQ(p->capabilities(), Capability::Load | Capability::Pause | Capability::Visual);

    // The load state gets through although the other capabilities are still blocked: the serial
    // becomes ready on it.
    real->become(LoadState::Ready);
    EXPECT_EQ(serial->loadState(), LoadState::Ready);
    // Lifting the block hands over what was remembered. The clock stands at 1500 and the proxy
    // starts at 1000, so the element is put at 500 and played; the serial now lasts 1000 + 2000 +
    // 1000.
    p->setBlocked({});
    EXPECT_EQ(real->at, 500);
    EXPECT_TRUE(real->playing);
    EXPECT_EQ(serial->duration(), 4000);
    EXPECT_TRUE(serial->has(Capability::Seek));
    serial->advanceTo(2600);
    EXPECT_EQ(real->at, 1600);
}

TEST(Composition, LoadStatesAndCapabilitiesCombine)
{
    auto a = std::make_unique<FakeElement>(100, LoadState::Loading);
    auto b = std::make_unique<FakeElement>(100, LoadState::Ready);
    FakeElement *first = a.get();
    FakeElement *second = b.get();
    const auto parallel = std::make_unique<ParallelElement>();
    parallel->append(std::move(a));
    parallel->append(std::move(b));
    std::vector<LoadState> seen;
    // Connected after both children are in, so that only the changes they make later are recorded.
    QObject::connect(parallel.get(), &Element::loadStateChanged, [&](LoadState s) { seen.push_back(s); });
    EXPECT_EQ(parallel->loadState(), LoadState::Loading);
    first->become(LoadState::PlaybackError);
    EXPECT_EQ(parallel->loadState(), LoadState::Ready); // a failed child plays as a gap
    EXPECT_TRUE(parallel->has(Capability::Seek));
    second->become(LoadState::PlaybackError);
    // The parallel fails only when no child is left that can play. Exactly two changes are
    // announced, one for each step.
    EXPECT_EQ(seen, (std::vector<LoadState>{LoadState::Ready, LoadState::PlaybackError}));
}

} // namespace
