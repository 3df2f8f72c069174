// The profile service: reads and writes INI-format definition files.
//
// Section and key names match without regard to case; blanks around section names, key
// names and values are not part of them; lines starting with ';' are comments; LF and CRLF
// files both read. A missing file, section or key gives the default. A write changes only
// its values (or adds the keys or the section), keeps every other byte of the file, and
// replaces the file atomically (a temporary file in the same folder, flushed, renamed over
// the old one), so two writers never mix within one write: the last one wins whole. Parsed copies
// of files are kept and refreshed when a file changes on disk or after our own write, so repeated
// reads of an unchanged file do not parse it again. The text itself is read and edited by
// profiletext.h.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace profile {

// The value of key in section, cut to capacity characters; def when the file, the
// section or the key is missing (def is cut to capacity too; nullptr reads as "").
std::string ReadString(const char* section, const char* key, const char* def, int capacity,
                       const std::string& file);

// The key names of section in file order, as far as they fit, each with one terminating
// character, into capacity characters; empty when the section is missing.
std::vector<std::string> ReadKeys(const char* section, int capacity, const std::string& file);

// The names of every section of file in file order, as spelt where each first stands;
// empty when the file is missing.
std::vector<std::string> ReadSections(const std::string& file);

// Where each section and key of a file stands, as the reads above see them, and the lines
// they pass over: for tools that name the line of a value. Lines count from 1 (LF ends a
// line, a CR before it or ending the file is no part of it).
struct TKeyLine {
    std::string Name;  // as written, without blanks around it
    std::string Value; // the whole value, without blanks around it
    int Line = 0;
};
struct TSectionLines {
    std::string Name;           // as written in its first header
    int Line = 0;               // of that header
    std::vector<TKeyLine> Keys; // first occurrences, in file order
    // The key of that name, without regard to case; nullptr when there is none.
    const TKeyLine* Key(std::string_view name) const;
};
// A line the reads pass over.
struct TPassedLine {
    enum TKind { OutsideSection, NotAKey, EmptyName, RepeatedKey, RepeatedSection };
    TKind Kind = NotAKey;
    int Line = 0;
    int FirstLine = 0; // for a repeated key or section: the line that counts
    std::string Name;  // the key or section named; for the others the line without blanks
};
struct TFileLines {
    std::vector<TSectionLines> Sections; // first occurrences, in file order
    std::vector<TPassedLine> Passed;     // in file order; none inside a repeated section
    const TSectionLines* Section(std::string_view name) const;
};

// The lines of file; false when it is missing or cannot be read.
bool ReadLines(const std::string& file, TFileLines& lines);

// Sets key in section to value, creating the file, the section or the key when missing.
// False when the file could not be written; the old file is then left whole. A file the
// user may not write (no write permission, or for the superuser no write bit at all) is
// never replaced, though its folder would allow it.
bool WriteString(const char* section, const char* key, const char* value, const std::string& file);

// Sets several keys of one section as WriteString does, in order (a key given twice ends
// with its last value), in one replacement of the file: a reader, or a process killed at
// any moment, sees the file with all of the changes or with none. False, with nothing
// written, when any pair is refused or the file could not be written; true without a write
// when every key already has its value.
bool WriteStrings(const char* section,
                  const std::vector<std::pair<std::string, std::string>>& keyValues,
                  const std::string& file);

// One change of WriteEdits: key of section set to value.
struct TEdit {
    std::string Section, Key, Value;
};
// Makes the changes as WriteStrings does, in one replacement of the file, also when they
// change several sections.
bool WriteEdits(const std::vector<TEdit>& edits, const std::string& file);

// Removes from folder the temporary files that writes left behind when their process died
// during the write: names of the form ".NAME.tmpPID-N-T" whose process PID no longer runs.
// A temporary of a live process (a write in progress) is kept, and so is everything else.
// The number of files removed.
int RemoveStaleTemporaries(const std::string& folder);

// Forgets every parsed copy (tests, and callers that know files changed under them).
void FlushCache();

// An exclusive lock between processes on the updates of a file that several copies of the
// program share, held while the object lives: a read, a change and a write under it are
// never mixed with another copy's. The lock is taken on a file beside it (".NAME.lock",
// which stays). Taking it waits for another copy's lock, but at most MaxLockWaitMs (a copy
// holds it for one read and one write; a machine under heavy load with a slow disk can make
// that take seconds, and giving up early would lose that copy's update): past that, and
// where the folder cannot hold the lock file or its file system keeps no locks, Held() is
// false and the caller goes on without it. The file's parsed copy is forgotten once the
// lock is taken, so that the next read sees what another copy wrote.
constexpr int MaxLockWaitMs = 15000;
class TUpdateLock {
  public:
    explicit TUpdateLock(const std::string& file);
    ~TUpdateLock();
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;
    bool Held() const { return Fd >= 0; }

  private:
    int Fd = -1;
};

// Fault injection for tests: the next writes fail after this many bytes of the temporary
// file were written (-1 turns it off).
void FailWritesAfter(long bytes);

// Test hook: called after each piece of a temporary file is written, with the number of
// bytes written so far (nullptr turns it off). Lets a test stop a process in mid-write.
using WriteHook = void (*)(long written);
void SetWriteHook(WriteHook hook);

// How many times a file's text has been parsed so far (tests and benchmarks).
long ParseCount();

} // namespace profile
