/*
 * Turns a key script into tokens once, at construction, then answers key requests by walking an
 * index, next_, through them. Each token keeps its byte offset, and with a position file the
 * offset reached is saved as tokens are consumed and loaded again before reading, so consoles in
 * several processes can take turns on one script. Keys typed ahead leave the script early and wait
 * in a queue private to one console, which is served before the script. Screen snapshots are
 * appended to a file on request and at the end.
 */
#include "platform/console_headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/run_error.h"

namespace platform {
namespace {

// Exit status of a program whose key script ran out, and of one whose script is malformed.
constexpr int kScriptEndStatus = 3;
constexpr int kBadScriptStatus = 4;

enum class TokenKind { kKey, kAheadBegin, kAheadEnd, kSnap, kIdle };

// The key has a meaning for kKey alone; the other kinds carry an empty one.
struct Token {
  TokenKind kind;
  Key key;
  size_t start;  // byte offset in the script, kept in the .pos file
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The start is left at 0 here, since the offset is known to ParseScript alone, which fills it in.
std::optional<Token> NamedToken(std::string_view name) {
  struct Named {
    std::string_view name;
    TokenKind kind;
    Key key;
  };
  static const Named kNames[] = {
      {"Enter", TokenKind::kKey, kKeyEnter},  {"Esc", TokenKind::kKey, kKeyEsc},
      {"BS", TokenKind::kKey, kKeyBackspace}, {"Tab", TokenKind::kKey, Key{9, 0}},
      {"Up", TokenKind::kKey, kKeyUp},        {"Down", TokenKind::kKey, kKeyDown},
      {"Left", TokenKind::kKey, kKeyLeft},    {"Right", TokenKind::kKey, kKeyRight},
      {"PgUp", TokenKind::kKey, kKeyPageUp},  {"PgDn", TokenKind::kKey, kKeyPageDown},
      {"Home", TokenKind::kKey, kKeyHome},    {"End", TokenKind::kKey, kKeyEnd},
      {"Ins", TokenKind::kKey, kKeyInsert},   {"Del", TokenKind::kKey, kKeyDelete},
      {"lt", TokenKind::kKey, Key{'<', 0}},   {"Ahead", TokenKind::kAheadBegin, {}},
      {"/Ahead", TokenKind::kAheadEnd, {}},   {"Snap", TokenKind::kSnap, {}},
      {"Idle", TokenKind::kIdle, {}},
  };
  for (const Named& n : kNames) {
    if (SameName(name, n.name)) return Token{n.kind, n.key, 0};
  }
  // The whole text must parse as one number within lo..hi, so F11, F1x and #256 all end up as
  // unknown names.
  auto number = [&](std::string_view digits, int lo, int hi) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size() || v < lo || v > hi) {
      return std::nullopt;
    }
    return v;
  };
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    if (auto n = number(name.substr(1), 1, 10)) return Token{TokenKind::kKey, KeyF(*n), 0};
  }
  if (name.size() >= 2 && name[0] == '#') {
    if (auto n = number(name.substr(1), 0, 255)) {
      return Token{TokenKind::kKey, Key{static_cast<uint8_t>(*n), 0}, 0};
    }
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at `i` (advancing it); a byte that does not start a valid
// sequence is taken as itself.
uint8_t NextScriptByte(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the script yields its lead byte alone, so the loop below
  // cannot read past the view.
  if (b < 0x80 || i + len > s.size()) {
    ++i;
    return b;
  }
  // The mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9, which becomes code page byte 0x82.
  char32_t cp = b & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    // Just the lead byte is consumed, so the byte that broke the sequence, perhaps a '<', is read
    // again in its own right.
    if ((c & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return UnicodeToCp437(cp);
}

// ParseScript runs in the constructor's initialiser list, so this throw leaves no console behind:
// no position is saved and no destructor writes a snapshot.
[[noreturn]] void BadScript(const std::string& what, size_t offset) {
  std::fprintf(stderr, "key script: %s at byte %zu\n", what.c_str(), offset);
  throw ProgramEnd{kBadScriptStatus};
}

// Tokens come out with strictly rising start offsets, which the binary search in LoadPosition
// relies on. For an a, the seven-byte name of Enter and a b, the starts are 0, 1 and 8.
std::vector<Token> ParseScript(std::string_view s) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char c = s[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      size_t close = s.find('>', i + 1);
      if (close == std::string_view::npos) BadScript("'<' without '>'", i);
      std::string_view name = s.substr(i + 1, close - i - 1);
      auto token = NamedToken(name);
      if (!token) BadScript("unknown key <" + std::string(name) + ">", i);
      token->start = start;
      tokens.push_back(*token);
      i = close + 1;
      continue;
    }
    uint8_t byte = NextScriptByte(s, i);
    tokens.push_back(Token{TokenKind::kKey, Key{byte, 0}, start});
  }
  return tokens;
}

class HeadlessConsole final : public Console {
 public:
  HeadlessConsole(std::string script, std::string pos_path, std::string screen_path)
      : script_size_(script.size()),
        tokens_(ParseScript(script)),
        pos_path_(std::move(pos_path)),
        screen_path_(std::move(screen_path)) {
    const char* attrs = std::getenv("TOKA_SCREEN_ATTRS");
    with_attrs_ = attrs != nullptr && std::string_view(attrs) == "1";
    if (!pos_path_.empty()) {
      // A program started by a headless program reads on where its caller stands.
      const char* cont = std::getenv("TOKA_KEYS_CONTINUE");
      // The variable has to be read before the setenv below, which would make a first console look
      // like a continued one.
      if (cont != nullptr && std::string_view(cont) == "1") {
        LoadPosition();
      } else {
        // Overwrites what an earlier run left, or the first LoadPosition would jump into the
        // middle of the script.
        SavePosition();
      }
      setenv("TOKA_KEYS_CONTINUE", "1", 1);
    }
  }

  // Covers a program that ends without WriteFinal; the flag keeps the last screen from being
  // appended twice.
  ~HeadlessConsole() override {
    if (!final_written_) WriteSnapshot();
  }

  // With TOKA_BEEPS naming a file, each beep appends a line there: the number of script
  // bytes read when it sounded, so a test can tell which key it answered.
  void Beep() override {
    const char* path = std::getenv("TOKA_BEEPS");
    if (path == nullptr || *path == '\0') return;
    // A started program may have moved the shared position since this console last read it.
    LoadPosition();
    std::ofstream out(path, std::ios::app);
    out << Offset() << '\n';
  }
  void Refresh() override {}
  void Suspend() override {}
  void Resume() override {}

  std::optional<Key> PollKey() override {
    if (pending_.empty()) {
      LoadPosition();
      if (next_ < tokens_.size() && tokens_[next_].kind == TokenKind::kAheadBegin) TypeAhead();
    }
    return TakePending();
  }

  // An untimed NextScripted returns a key or throws at the end of the script, so this loop does
  // not spin.
  Key WaitKey() override {
    for (;;) {
      auto key = NextScripted(/*timed=*/false);
      if (key) return *key;
    }
  }

  std::optional<Key> WaitKeyFor(int /*milliseconds*/) override {
    return NextScripted(/*timed=*/true);
  }

  void WriteSnapshot() {
    if (screen_path_.empty()) return;
    std::string text = ScreenText();
    if (with_attrs_) text += ScreenAttributes();
    text += "----\n";
    int fd = ::open(screen_path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    size_t done = 0;
    // A write may take just part of the text, so the loop goes on from done.
    while (done < text.size()) {
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  }

  void WriteFinal() {
    WriteSnapshot();
    final_written_ = true;
  }

 private:
  std::optional<Key> TakePending() {
    if (pending_.empty()) return std::nullopt;
    Key k = pending_.front();
    pending_.pop_front();
    return k;
  }

  // The next key a waiting program gets; nothing when a timed wait meets <Idle>.
  std::optional<Key> NextScripted(bool timed) {
    // Typed-ahead keys go first: their tokens already lie behind next_, and later script keys must
    // not overtake them.
    if (auto k = TakePending()) return k;
    LoadPosition();
    for (;;) {
      if (next_ >= tokens_.size()) throw ProgramEnd{kScriptEndStatus};
      const Token& t = tokens_[next_];
      switch (t.kind) {
        case TokenKind::kKey:
          // The position moves past the key before the key is returned, so a program started in
          // answer to it begins with the following token.
          ++next_;
          SavePosition();
          return t.key;
        case TokenKind::kAheadBegin:
          TypeAhead();
          // A block without keys leaves the queue empty, and the walk goes on behind it.
          if (auto k = TakePending()) return k;
          break;
        case TokenKind::kSnap:
          ++next_;
          SavePosition();
          WriteSnapshot();
          break;
        case TokenKind::kIdle:
          ++next_;
          SavePosition();
          if (timed) return std::nullopt;
          break;  // an untimed wait has nothing to run out
        case TokenKind::kAheadEnd:
          ++next_;
          SavePosition();
          break;
      }
    }
  }

  // Types every key up to </Ahead> at once.
  void TypeAhead() {
    ++next_;
    // The first closing mark ends the block, or the end of the script if there is none. Idle marks
    // and further opening marks inside are dropped, and a Snap is written before the program gets
    // any key of the block.
    while (next_ < tokens_.size() && tokens_[next_].kind != TokenKind::kAheadEnd) {
      const Token& t = tokens_[next_++];
      if (t.kind == TokenKind::kKey) pending_.push_back(t.key);
      if (t.kind == TokenKind::kSnap) WriteSnapshot();
    }
    if (next_ < tokens_.size()) ++next_;
    SavePosition();
  }

  // The end is given as the script size, which lies past each token start, so LoadPosition maps it
  // back to no tokens left.
  size_t Offset() const { return next_ < tokens_.size() ? tokens_[next_].start : script_size_; }

  // Without a readable number in the file, next_ stays as it was.
  void LoadPosition() {
    if (pos_path_.empty()) return;
    std::ifstream in(pos_path_);
    std::string text;
    if (!std::getline(in, text)) return;
    size_t offset = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), offset);
    (void)end;
    if (ec != std::errc()) return;
    auto it = std::lower_bound(tokens_.begin(), tokens_.end(), offset,
                               [](const Token& t, size_t off) { return t.start < off; });
    next_ = static_cast<size_t>(it - tokens_.begin());
  }

  void SavePosition() {
    if (pos_path_.empty()) return;
    std::ofstream out(pos_path_, std::ios::trunc);
    out << Offset() << '\n';
  }

  size_t script_size_;
  std::vector<Token> tokens_;
  size_t next_ = 0;
  // Typed ahead but not yet taken. This queue is not saved, so a started program does not get
  // these keys.
  std::deque<Key> pending_;
  std::string pos_path_;
  std::string screen_path_;
  bool with_attrs_ = false;
  bool final_written_ = false;
};

}  // namespace

std::unique_ptr<Console> MakeHeadlessConsole(const std::string& key_script_path,
                                             const std::string& screen_path) {
  // Binary mode keeps the offsets equal to the bytes in the file.
  std::ifstream in(key_script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "key script: cannot read %s\n", key_script_path.c_str());
    throw ProgramEnd{kBadScriptStatus};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_unique<HeadlessConsole>(text.str(), key_script_path + ".pos", screen_path);
}

std::unique_ptr<Console> MakeScriptConsole(const std::string& script) {
  return std::make_unique<HeadlessConsole>(script, "", "");
}

void WriteFinalScreen(Console& console) {
  if (auto* headless = dynamic_cast<HeadlessConsole*>(&console)) headless->WriteFinal();
}

}  // namespace platform
