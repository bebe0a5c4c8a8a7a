/*
 * Turns script text into ScriptCommands and a list of errors. ParseFile loads the text and hands
 * it to Parse, which cuts it into lines and gives each to a fresh CommandParser; that pulls words
 * from a LineReader and fills in the fields its command uses. The parser's steps share the
 * reader's position, so they must run in the order the words stand on the line. A failed step
 * leaves its reason in why, and the half-filled command is dropped.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

namespace {

using Kind = ScriptCommand::Kind;

// '\r' counts as space, so lines ending in "\r\n" parse like those ending in "\n". '\n' is absent
// because Parse has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The quoted flag lets the parser tell a keyword from the same word in quotes, which is plain
// data.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into words; a word in double quotes may hold spaces (no escapes: a quote
// ends it).
class LineReader {
public:
  // Holds only a view, so the script text must outlive the reader.
  explicit LineReader(std::string_view line) : rest_(line) {}

  bool AtEnd() {
    SkipSpace();
    return rest_.empty();
  }

  // The next word, or nothing at the end of the line (or on a malformed quote: `why` says so).
  std::optional<Token> Next(std::string& why) {
    SkipSpace();
    if (rest_.empty()) return std::nullopt;
    if (rest_.front() == '"') {
      // The search starts at 1 to skip the opening quote. For "a b" in quotes, close is 4 and the
      // word is the 3 characters from 1.
      const auto close = rest_.find('"', 1);
      if (close == std::string_view::npos) {
        why = "a quote is not closed";
        return std::nullopt;
      }
      Token t{std::string(rest_.substr(1, close - 1)), true};
      rest_.remove_prefix(close + 1);
      // Refuses text glued to a closing quote, as in "a"b, instead of splitting it into two words.
      if (!rest_.empty() && !IsSpace(rest_.front())) {
        why = "a closing quote must end the word";
        return std::nullopt;
      }
      return t;
    }
    std::size_t n = 0;
    while (n < rest_.size() && !IsSpace(rest_[n])) ++n;
    Token t{std::string(rest_.substr(0, n)), false};
    rest_.remove_prefix(n);
    return t;
  }

  // Everything left on the line, trimmed; one pair of enclosing double quotes is taken off, so
  // spaces at either end (or an empty text) can be written.
  std::string Rest() {
    std::string_view r = Trim(rest_);
    rest_ = {};
    // The size check keeps a lone quote from counting as both ends. Quotes further inside stay in
    // the text.
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
    return std::string(r);
  }

private:
  void SkipSpace() {
    while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

// Accepts text only when all of it is one finite number: "5s" stops before the end, and "inf" and
// "nan", which from_chars reads, fail isfinite. from_chars ignores the locale, so the decimal sign
// is always a point.
std::optional<double> Number(std::string_view text) {
  double v = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Parses one command line. Returns false with `why` when the line is malformed.
class CommandParser {
public:
  CommandParser(std::string_view line, ScriptCommand& out, std::string& why) : reader_(line), c_(out), why_(why) {}

  bool Parse() {
    // Parse passes no blank lines, so a missing first word means a malformed quote, and why_
    // already says so.
    const std::optional<Token> name = reader_.Next(why_);
    if (!name) return false;
    const auto kind = ScriptCommand::KindFromName(name->text);
    if (!kind || name->quoted) return Fail("unknown command " + Quoted(name->text));
    c_.kind = *kind;
    command_ = name->text;
    // Each && chain spells out the grammar of its command: the steps take words from left to
    // right, the first failure stops the chain, and End refuses leftovers.
    switch (*kind) {
      case Kind::Wait: return Seconds(true) && End();
      case Kind::Frames: return FrameCount() && End();
      case Kind::Until: return Path() && Visibility() && Seconds(false) && End();
      case Kind::Click:
      case Kind::Print: return Path() && End();
      case Kind::Slide: return Path() && Value() && End();
      case Kind::Type:
        if (!Path()) return false;
        // The rest of the line is the text, so it needs no quotes and no End check. With nothing
        // after PATH the text is empty, which makes the runner just clear the field.
        c_.text = reader_.Rest();
        return true;
      case Kind::Key: return KeyName() && Seconds(false, true) && End();
      case Kind::Touch: return Coordinate(c_.x, "X") && Coordinate(c_.y, "Y") && End();
      case Kind::Drive: return Plan() && Seconds(false, true) && End();
      case Kind::Pref: return PrefKey() && End();
      case Kind::Log: return End();
      case Kind::Expect: return Expect();
    }
    return Fail("unknown command " + Quoted(name->text));
  }

private:
  bool Fail(std::string why) {
    why_ = std::move(why);
    return false;
  }

  // The next word; `what` names it in the error when the line ends first.
  std::optional<Token> Word(const char* what) {
    // Next leaves this empty when the line simply ended, which separates a missing word from a bad
    // quote: a bare click gives "click: missing PATH".
    std::string malformed;
    std::optional<Token> t = reader_.Next(malformed);
    if (!t) why_ = command_ + ": " + (malformed.empty() ? std::string("missing ") + what : malformed);
    return t;
  }

  bool End() {
    if (reader_.AtEnd()) return true;
    std::string ignored;
    // A leftover with a malformed quote yields no word, hence the stand-by "text" in the message.
    const std::optional<Token> extra = reader_.Next(ignored);
    return Fail(command_ + ": unexpected " + Quoted(extra ? extra->text : "text") + " at the end of the line");
  }

  bool Path() {
    const std::optional<Token> t = Word("PATH");
    if (!t) return false;
    return CheckPath(t->text);
  }

  bool CheckPath(const std::string& path) {
    if (path.empty()) return Fail(command_ + ": empty PATH");
    // Checks each name between slashes. In "a//b" the second name starts and ends at 2, and in
    // "a/" the last one does too, so both are refused.
    std::size_t start = 0;
    while (true) {
      const auto slash = path.find('/', start);
      const std::size_t end = slash == std::string::npos ? path.size() : slash;
      if (end == start) return Fail(command_ + ": PATH " + Quoted(path) + " has an empty name in it");
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    c_.path = path;
    return true;
  }

  bool Visibility() {
    const std::optional<Token> t = Word("shown or hidden");
    if (!t) return false;
    if (!t->quoted && (t->text == "shown" || t->text == "hidden")) {
      c_.wantShown = t->text == "shown";
      return true;
    }
    return Fail(command_ + ": expected shown or hidden, not " + Quoted(t->text));
  }

  // An optional (or, with `required`, a mandatory) number of seconds, 0 or more; `positive`
  // refuses 0.
  bool Seconds(bool required, bool positive = false) {
    // An omitted time leaves c_.seconds unset rather than 0, so the runner can apply its default
    // and drive can tell whether a time was given.
    if (!required && reader_.AtEnd()) return true;
    const std::optional<Token> t = Word("SECONDS");
    if (!t) return false;
    const std::optional<double> v = Number(t->text);
    if (!v) return Fail(command_ + ": " + Quoted(t->text) + " is not a number of seconds");
    // "wait 0" is allowed, while "key Space 0" is refused because key passes positive.
    if (*v < 0.0 || (positive && *v <= 0.0))
      return Fail(command_ + ": seconds must be " + (positive ? "above 0" : "0 or more") + ", not " + t->text);
    // Exactly 86400 seconds still passes. The cap also bounds the frame count the runner derives
    // from the time.
    if (*v > ScriptParser::kMaxSeconds) return Fail(command_ + ": " + t->text + " s is longer than a day");
    c_.seconds = *v;
    return true;
  }

  bool FrameCount() {
    const std::optional<Token> t = Word("N");
    if (!t) return false;
    long long n = 0;
    const char* end = t->text.data() + t->text.size();
    // Reading into an integer makes "1.5" stop at the point and fail the end check; a number too
    // large for long long comes back as an error in ec.
    const auto [ptr, ec] = std::from_chars(t->text.data(), end, n);
    if (t->text.empty() || ec != std::errc() || ptr != end || n < 0)
      return Fail(command_ + ": " + Quoted(t->text) + " is not a whole number of frames (0 or more)");
    if (n > ScriptParser::kMaxFrames) return Fail(command_ + ": " + t->text + " frames is more than a day of play");
    c_.frames = n;
    return true;
  }

  bool Value() {
    const std::optional<Token> t = Word("VALUE");
    if (!t) return false;
    const std::optional<double> v = Number(t->text);
    if (!v) return Fail(command_ + ": " + Quoted(t->text) + " is not a number");
    c_.value = *v;
    return true;
  }

  // Negative or huge values pass here, because the screen size is known only when the runner
  // carries out the touch.
  bool Coordinate(double& out, const char* what) {
    const std::optional<Token> t = Word(what);
    if (!t) return false;
    const std::optional<double> v = Number(t->text);
    if (!v) return Fail(command_ + ": " + what + " " + Quoted(t->text) + " is not a number of pixels");
    out = *v;
    return true;
  }

  bool KeyName() {
    const std::optional<Token> t = Word("key NAME");
    if (!t) return false;
    const std::optional<input::Key> k = input::Keyboard::KeyFromName(t->text);
    if (!k) return Fail("key: unknown key " + Quoted(t->text) + " (letters, digits, Up, Down, Left, Right, Space, Enter, Escape, ...)");
    c_.key = *k;
    return true;
  }

  bool Plan() {
    const std::optional<Token> t = Word("PLAN");
    if (!t) return false;
    if (t->text.empty()) return Fail("drive: empty PLAN");
    c_.text = t->text;
    return true;
  }

  bool PrefKey() {
    const std::optional<Token> t = Word("KEY");
    if (!t) return false;
    if (t->text.empty()) return Fail(command_ + ": empty KEY");
    c_.prefKey = t->text;
    return true;
  }

  bool Comparison() {
    const std::optional<Token> t = Word("a comparison (==, !=, <, <=, >, >=, ~)");
    if (!t) return false;
    const auto op = ScriptCommand::OpFromName(t->text);
    // A quoted operator is refused, as quoting marks a word as data.
    if (!op || t->quoted) return Fail("expect: " + Quoted(t->text) + " is not a comparison (==, !=, <, <=, >, >=, ~)");
    c_.op = *op;
    return true;
  }

  bool CompareValue() {
    // Must be asked before Rest, which returns an empty text both for no value and for "". Only
    // the first is an error.
    const bool bare = reader_.AtEnd();
    c_.text = reader_.Rest();
    if (bare) return Fail("expect: missing VALUE to compare with (\"\" for an empty text)");
    return true;
  }

  // expect PATH shown|hidden | expect PATH OP VALUE | expect pref KEY OP VALUE
  bool Expect() {
    const std::optional<Token> first = Word("PATH or pref");
    if (!first) return false;
    // Only the bare word selects preferences; in quotes, "pref" is the path of an object with that
    // name.
    if (!first->quoted && first->text == "pref") {
      c_.onPref = true;
      return PrefKey() && Comparison() && CompareValue();
    }
    if (!CheckPath(first->text)) return false;
    const std::optional<Token> second = Word("shown, hidden or a comparison");
    if (!second) return false;
    // A bare shown or hidden settles the command here; otherwise the word must be an operator and
    // the rest of the line its value.
    if (!second->quoted && (second->text == "shown" || second->text == "hidden")) {
      c_.wantShown = second->text == "shown";
      return End();
    }
    const auto op = ScriptCommand::OpFromName(second->text);
    if (!op || second->quoted)
      return Fail("expect: expected shown, hidden or a comparison (==, !=, <, <=, >, >=, ~) after " + Quoted(first->text) +
                  ", not " + Quoted(second->text));
    c_.op = *op;
    return CompareValue();
  }

  LineReader reader_;
  ScriptCommand& c_;
  std::string& why_;
  std::string command_;
};

} // namespace

// Numbers lines from 1 and counts skipped ones too, so errors and commands carry the line an
// editor shows.
ScriptParser::Result ScriptParser::Parse(std::string_view script) {
  Result result;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= script.size()) {
    const auto newline = script.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? script.size() : newline;
    const std::string_view line = Trim(script.substr(start, end - start));
    ++lineNumber;
    start = end + 1;
    // A # starts a comment only at the beginning of a line; after a command it is an ordinary word
    // or part of the text.
    if (line.empty() || line.front() == '#') {
      if (newline == std::string_view::npos) break;
      continue;
    }
    // A new command for each line, so no field carries over from the one before.
    ScriptCommand command;
    command.line = lineNumber;
    std::string why;
    if (CommandParser(line, command, why).Parse())
      result.commands.push_back(std::move(command));
    else
      result.errors.push_back({lineNumber, why.empty() ? "cannot read this line" : why});
    if (newline == std::string_view::npos) break;
  }
  return result;
}

ScriptParser::Result ScriptParser::ParseFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return {{}, {{0, "cannot read the script " + file.string()}}};
  // Checked before the file is opened, so the buffer below never exceeds the limit.
  if (size > kMaxFileBytes) return {{}, {{0, "the script " + file.string() + " is too big (over 4 MB)"}}};
  // Binary mode keeps the bytes as stored, matching the size asked for above; Trim deals with any
  // '\r'.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, {{0, "cannot read the script " + file.string()}}};
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to what was really read, in case the file became shorter after its size was
  // taken.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return Parse(text);
}
