/*
 * Feeds a complete in-memory document to expat in one call and passes the events on to a
 * SaxHandler. The expat callbacks share one ParseState through the user pointer; the start and
 * text callbacks count first and reach the handler only while the count still fits. The first
 * broken bound stops expat, and its message then takes the place of expat's own. The outcome is
 * left in a string kept per thread, which parseFile also reads for its problem report.
 */
#include "engine/services/SaxParser.h"

#include <expat.h>

#include <climits>
#include <memory>

#include "engine/services/FileSystem.h"

namespace engine {

namespace {

thread_local std::string lastErrorText;

// One parse: the handler, the parser (to stop it), where we are and the
// first bound the document broke ("" while none).
struct ParseState {
  SaxHandler* handler;
  XML_Parser parser;
  int depth = 0;
  long elements = 0;
  size_t textBytes[SaxParser::kMaxDepth + 1] = {};  // per open element
  std::string broken;
};

// The message must not be empty: a non-empty `broken` is what tells the callbacks and parse() that
// the document was refused.
void refuse(ParseState& state, std::string what) {
  state.broken = std::move(what);
  // XML_FALSE makes the stop final, not a pause. Expat may still deliver a callback after it, such
  // as the end of an empty element, so each callback checks `broken` first.
  XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
  auto* state = static_cast<ParseState*>(user);
  if (!state->broken.empty()) return;
  // Handlers and trees downstream recurse or keep a stack per level;
  // no document of ours comes close to any of these.
  if (++state->depth > SaxParser::kMaxDepth)
    return refuse(*state, "elements nested deeper than " + std::to_string(SaxParser::kMaxDepth));
  // Counts over the whole document and is not lowered in onEnd, unlike depth.
  if (++state->elements > SaxParser::kMaxElements)
    return refuse(*state, "more than " + std::to_string(SaxParser::kMaxElements) + " elements");
  int attributes = 0;
  while (atts[2 * attributes]) {
    if (++attributes > SaxParser::kMaxAttributes)
      return refuse(*state, "more than " + std::to_string(SaxParser::kMaxAttributes) +
                                " attributes on one element");
  }
  // Siblings share a depth slot, so it is zeroed for each new element. The depth check above keeps
  // the index within the array, whose last slot is kMaxDepth.
  state->textBytes[state->depth] = 0;
  state->handler->startTag(name, atts);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
  auto* state = static_cast<ParseState*>(user);
  if (!state->broken.empty()) return;
  // Text after a child counts towards the parent again: in <a>xx<b>y</b>zz</a>, slot 1 goes from 2
  // to 4 and slot 2 holds 1.
  --state->depth;
  state->handler->endTag(name);
}

void XMLCALL onText(void* user, const XML_Char* s, int len) {
  auto* state = static_cast<ParseState*>(user);
  if (!state->broken.empty()) return;
  size_t& inElement = state->textBytes[state->depth];
  // The piece is added before the handler sees it, so the piece that crosses the bound is withheld
  // whole.
  inElement += static_cast<size_t>(len);
  if (inElement > SaxParser::kMaxTextBytes)
    return refuse(*state, "more than " + std::to_string(SaxParser::kMaxTextBytes) +
                              " bytes of text in one element");
  state->handler->text(s, static_cast<size_t>(len));
}

}  // namespace

void SaxHandler::startTag(const char* name, const char* const* attributes) {
  Attributes pairs;
  size_t count = 0;
  while (attributes[2 * count]) ++count;
  pairs.reserve(count);
  for (size_t i = 0; i < count; ++i) pairs.emplace_back(attributes[2 * i], attributes[2 * i + 1]);
  startElement(name, pairs);
}

bool SaxParser::parse(const char* data, size_t length, SaxHandler& handler) {
  lastErrorText.clear();
  // XML_Parse takes its length as an int, so a longer document would be cut or turn negative in
  // the cast below.
  if (length > static_cast<size_t>(INT_MAX)) {
    lastErrorText = "document too large";
    return false;
  }
  XML_Parser p = XML_ParserCreate("UTF-8");
  if (!p) {
    lastErrorText = "out of memory";
    return false;
  }
  auto state = std::make_unique<ParseState>();
  state->handler = &handler;
  state->parser = p;
  XML_SetUserData(p, state.get());
  XML_SetElementHandler(p, onStart, onEnd);
  XML_SetCharacterDataHandler(p, onText);
  // XML_TRUE marks this as the last piece, so a document that ends with elements still open is an
  // error.
  bool ok = XML_Parse(p, data, static_cast<int>(length), XML_TRUE) == XML_STATUS_OK;
  // A stopped parse also makes XML_Parse fail, with a mere "aborted" code, so the recorded bound
  // is looked at first. Both branches need the parser for the line number and must run before it
  // is freed.
  if (!state->broken.empty()) {
    lastErrorText = state->broken + " at line " + std::to_string(XML_GetCurrentLineNumber(p));
    ok = false;
  } else if (!ok) {
    lastErrorText = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                    std::to_string(XML_GetCurrentLineNumber(p));
  }
  XML_ParserFree(p);
  return ok;
}

bool SaxParser::parse(const std::string& xml, SaxHandler& handler) {
  return parse(xml.data(), xml.size(), handler);
}

bool SaxParser::parseFile(const std::string& path, SaxHandler& handler) {
  std::string data;
  if (!FileSystem::get().read(path, data)) {
    lastErrorText = "cannot read " + path;
    return false;
  }
  if (parse(data, handler)) return true;
  FileSystem::get().reportProblem(path, "damaged: " + lastErrorText);
  return false;
}

// The reference is to this thread's live string, which the next parse on the thread overwrites;
// copy it to keep it.
const std::string& SaxParser::lastError() { return lastErrorText; }

}  // namespace engine
