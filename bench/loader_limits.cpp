// The loaders at their limits: XML documents holding as many elements,
// attributes and bytes of text as the reader allows, each against a bare
// expat parse of the same bytes (the cost should stay a small multiple of
// it: linear, like expat); the refusal of a document just past a limit and
// of the 100,000-attribute element that once cost seconds; and the level
// check at the most actors a level may hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/services/SaxParser.h"
#include "game/LevelValidator.h"
#include "support/BareParse.h"
#include "support/BenchSupport.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

namespace {

using benchsupport::bareParse;
using engine::SaxParser;
using quorvane::XmlNode;
using quorvane::XmlParser;

// The root counts as one of the elements, hence the loop from 1: a count of 3 gives the root with
// two children. That makes kMaxElements land exactly on the limit and one more just past it.
std::string manyElements(long count) {
  std::string text = "<r>";
  for (long i = 1; i < count; ++i) text += "<e/>";
  return text + "</r>";
}

// The names k0, k1 and so on differ within an element because XML forbids repeating an attribute
// there; a repeat would fail the parse for another reason than the limit. With 2 attributes and 1
// element the child is e with k0 and k1.
std::string attributesOn(int perElement, int elements) {
  std::string one = "<e";
  for (int i = 0; i < perElement; ++i) one += " k" + std::to_string(i) + "=\"v\"";
  one += "/>";
  std::string text = "<r>";
  for (int i = 0; i < elements; ++i) text += one;
  return text + "</r>";
}

// The size covers the text between the tags, not the tags, so it can be set right against
// kMaxTextBytes.
std::string longText(size_t bytes) { return "<r>" + std::string(bytes, 'x') + "</r>"; }

// The parts around the actors are fixed, so the documents differ just in how many foxes the sprite
// element holds.
std::string levelWithActors(int count) {
  std::string actors;
  for (int i = 0; i < count; ++i) actors += "<fox pos=\"0,0\" vwalk=\"50\" eye=\"300\" power=\"3\"/>";
  return "<level><bg matrix=\"2,1\" imgSheet=\"t.plist\"></bg><map><fox>1|1</fox></map>"
         "<sprite imgSheet=\"a.plist\">" + actors + "</sprite></level>";
}

struct Documents {
  std::string elements = manyElements(SaxParser::kMaxElements);
  // 100,000 attributes in all, as many on each element as allowed.
  std::string attributes = attributesOn(SaxParser::kMaxAttributes, 100000 / SaxParser::kMaxAttributes);
  std::string text = longText(SaxParser::kMaxTextBytes);
  std::string elementsPast = manyElements(SaxParser::kMaxElements + 1);
  std::string attributesOnOne = attributesOn(100000, 1);
  std::string level = levelWithActors(LevelValidator::kMaxActors);
};

const Documents& docs() {
  // Built on the first call and kept until the process ends. The benchmarks fetch their document
  // as an argument, before the timed loop starts, so building these large strings is not measured.
  static const Documents* d = new Documents();
  return *d;
}

// The tree is freed at the end of each round, so its destruction is part of the measured time. A
// null root counts as a refusal, and shouldParse says which outcome is expected; the other one
// marks the benchmark as failed instead of timing the wrong work.
void treeOf(benchmark::State& state, const std::string& text, bool shouldParse) {
  for (auto _ : state) {
    std::unique_ptr<XmlNode> root(XmlParser::parseText(text));
    if ((root != nullptr) != shouldParse) state.SkipWithError("unexpected parse result");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void bare(benchmark::State& state, const std::string& text) {
  // Keeps the compiler from dropping a parse whose result is otherwise unused.
  for (auto _ : state) benchmark::DoNotOptimize(bareParse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_TreeElementsAtLimit(benchmark::State& s) { treeOf(s, docs().elements, true); }
void BM_BareElementsAtLimit(benchmark::State& s) { bare(s, docs().elements); }
void BM_TreeAttributesAtLimit(benchmark::State& s) { treeOf(s, docs().attributes, true); }
void BM_BareAttributesAtLimit(benchmark::State& s) { bare(s, docs().attributes); }
void BM_TreeTextAtLimit(benchmark::State& s) { treeOf(s, docs().text, true); }
void BM_BareTextAtLimit(benchmark::State& s) { bare(s, docs().text); }
void BM_RefuseOneElementTooMany(benchmark::State& s) { treeOf(s, docs().elementsPast, false); }
void BM_Refuse100000AttributesOnOne(benchmark::State& s) { treeOf(s, docs().attributesOnOne, false); }

void BM_CheckLevelAtActorLimit(benchmark::State& state) {
  // Parsed once outside the loop, so the time is that of the check alone. An empty answer from
  // checkLevel() means the level was accepted.
  std::unique_ptr<XmlNode> root(XmlParser::parseText(docs().level));
  for (auto _ : state) {
    if (!LevelValidator::checkLevel(root.get()).empty()) state.SkipWithError("level refused");
  }
}

BENCHMARK(BM_TreeElementsAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareElementsAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeAttributesAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAttributesAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeTextAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTextAtLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseOneElementTooMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refuse100000AttributesOnOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckLevelAtActorLimit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = benchsupport::runBenchmarks(argc, argv);
  // The keys are the names of the registered functions, so renaming a benchmark means changing
  // them here too. A tree time of 30 against a bare time of 12 gives 2.5, within the aim of 3.
  benchsupport::printAim("elements at the limit: tree / bare expat", times["BM_TreeElementsAtLimit"] /
                         times["BM_BareElementsAtLimit"], 3.0);
  benchsupport::printAim("attributes at the limit: tree / bare expat", times["BM_TreeAttributesAtLimit"] /
                         times["BM_BareAttributesAtLimit"], 3.0);
  benchsupport::printAim("text at the limit: tree / bare expat", times["BM_TreeTextAtLimit"] /
                         times["BM_BareTextAtLimit"], 3.0);
  return 0;
}
