// Delivering one event through a tree of 1,000 targets, against walking the same tree with one
// bare virtual call per node: the cost of the dispatch itself (budget, routing, traces).

#include "BenchRatio.h"

#include "core/events/Event.h"
#include "core/events/EventTarget.h"

#include <memory>
#include <vector>

namespace {

constexpr int targetCount = 1000;
constexpr int fanOut = 10;

int g_handled = 0;

// A typical handler: the base dispatch, then a switch on the id; most targets handle few events.
class BenchTarget : public EventTarget {
public:
    BenchTarget(EventTarget* parent) : EventTarget(parent, "BenchTarget") {}
    void execEvent(Event& event) override {
        EventTarget::execEvent(event);
        switch (event.getId()) {
        case 7:
            ++g_handled;
            break;
        default:
            break;
        }
    }
    // The bare walk: the same tree, one virtual call per node, nothing else.
    virtual void visit(int& count) {
        ++count;
        for (EventTarget* child : children()) {
            static_cast<BenchTarget*>(child)->visit(count);
        }
    }
};

class BenchEv : public Event {
public:
    BenchEv() : Event(7, "BenchEv") {}
};

struct Tree {
    Tree() {
        nodes.reserve(targetCount);
        nodes.push_back(std::make_unique<BenchTarget>(nullptr));
        // Breadth-first, fanOut children per node: about three levels deep.
        for (int i = 1; i < targetCount; ++i) {
            BenchTarget* parent = nodes[static_cast<std::size_t>((i - 1) / fanOut)].get();
            nodes.push_back(std::make_unique<BenchTarget>(parent));
            parent->addEventTarget(nodes.back().get());
        }
    }
    std::vector<std::unique_ptr<BenchTarget>> nodes;
};

void BM_Dispatch(benchmark::State& state) {
    Tree tree;
    BenchEv event;
    for (auto _ : state) {
        tree.nodes[0]->execEvent(event);
    }
    benchmark::DoNotOptimize(g_handled);
}
BENCHMARK(BM_Dispatch);

void BM_BareVirtualWalk(benchmark::State& state) {
    Tree tree;
    int count = 0;
    for (auto _ : state) {
        tree.nodes[0]->visit(count);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_BareVirtualWalk);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_Dispatch", "BM_BareVirtualWalk", "dispatch/bare");
}
