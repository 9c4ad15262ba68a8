#pragma once
// The preference store: integers and reals by key, served from memory and kept on disk in
// one small JSON record.
//
// Reads and writes touch only memory.  The record reaches the disk when it has changed, at
// most about once a second (tick, called by the frame loop every frame), when flush() is
// called (the runner does at exit) and when the store is destroyed.  The once-a-second
// writes run on a writer thread of the store's own, so the frame never waits for the disk:
// tick hands it the record as it stands and takes the outcome of the last write when it is
// done.  flush() and the destructor wait for a write in progress and then write what is
// left on the calling thread, so an exit (Ctrl-C included) saves everything.
//
// Types.  An integer and a real are distinct: a key holds whichever type was written last.
// Reading across types converts: getFloat on an integer key gives the integer as a float
// (exact up to 2^24); getInt on a real key truncates towards zero, saturating at the int
// range, and a NaN gives the fallback.  A key holding 0 is present; a missing key gives the
// fallback.
//
// Files, all in the store's directory:
//   progress.json                 the record
//   progress.json.bak             the previous good record (the one each write replaced)
//   progress.json.tmp, .bak.tmp   a write in progress; left only by a crash, removed on open
//   progress.json.damaged-<time>  a record (or copy) that failed to load, kept as it was
//   progress.json.old-<time>      a record set aside by startNewRecord()
// The record is {"format": "crownhold-progress", "version": 1, "entries": {key: {"type":
// "int"|"real", "value": ...}}, "checksum": "<16 hex digits>"}.  The checksum is FNV-1a 64
// over the compact JSON of the record without its "checksum" member (members in key order).
// Non-finite reals are written as the strings "nan", "inf" and "-inf".  Keys are UTF-8
// text; bytes that are not valid UTF-8 are written as U+FFFD.
//
// A write: the new record goes to progress.json.tmp and is fsynced; the current record is
// hard-linked (or, where links are not supported, copied) to progress.json.bak.tmp and
// renamed over progress.json.bak; progress.json.tmp is renamed over progress.json; the
// directory is fsynced.  progress.json exists and is complete at every moment, so a kill at
// any point leaves either the old or the new record.
//
// Damage.  A record that cannot be read, is not JSON, has the wrong format or version, a
// wrong checksum or malformed entries is moved aside under a damaged-<time> name, reported
// (development log and problems()) and the previous good copy is used instead; a new empty
// record starts only when both are unusable.  A damaged file is never overwritten: if it
// cannot be moved aside the store stops writing for the session.
//
// Not thread-safe: every call is made on the game thread (the writer thread touches only the
// files and the record it was handed).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace ch {

class Log;

class PreferenceStore {
 public:
  using Value = std::variant<int, float>;

  // A store that lives in memory only and never touches the disk (tests of components, and
  // what a runtime makes when it is given none).
  PreferenceStore();
  // Opens (creating the directory if needed) <directory>/progress.json.  Problems are
  // reported, never thrown: an unusable directory leaves a working in-memory store with
  // persistent() false.
  explicit PreferenceStore(std::string directory);
  // Writes pending changes (an ordinary exit keeps the last second of play).
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // $XDG_DATA_HOME/crownhold when that is set to an absolute path, else
  // ~/.local/share/crownhold.
  static std::string defaultDirectory();

  bool hasKey(std::string_view key) const;
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  // Setting a key to the value and type it already holds changes nothing.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  // Every key with its value, sorted by key (the runner's progress listing).
  std::vector<std::pair<std::string, Value>> entries() const;

  // Called every frame: when there are changes and at least a second has passed since the
  // last write attempt, hands the record to the writer thread; takes the outcome of a
  // finished write.
  void tick(double nowSeconds);
  // Waits for a write the writer thread is doing and takes its outcome (flush() does this
  // first; tests use it to see a tick's write land).
  void waitForWrite();
  // Writes now if there are changes.  True when the disk holds what memory holds afterwards;
  // false for a store that is not persistent or when the write failed (reported).
  bool flush();
  // For the runner's "new game": writes pending changes, moves the record and its previous
  // copy aside under old-<time> names and empties memory.  False (and nothing changed) when
  // that cannot be done safely, or when the store has a directory it cannot use.
  bool startNewRecord();

  // True when the record can be written: a directory is set, it was usable, no damaged
  // file is stuck in place, and the last write (if any) succeeded.
  bool persistent() const;
  // Changes in memory that the disk does not hold yet.
  bool hasUnsavedChanges() const { return dirty_; }
  // Why the last write failed (empty when it succeeded or none was tried); for a store that
  // cannot write at all, why not.
  const std::string& lastWriteError() const { return lastWriteError_; }
  // Everything that went wrong since opening, one clear line each.
  const std::vector<std::string>& problems() const { return problems_; }
  const std::string& directory() const { return directory_; }
  // <directory>/progress.json, or empty for an in-memory store.
  const std::string& filePath() const { return recordPath_; }
  // Completed disk writes since opening.
  std::uint64_t writeCount() const { return writeCount_; }

  // Test hook: the next write stops right after step `step` as if the process had been
  // killed there, and the store then never touches the disk again (its destructor does
  // not flush).  Steps: 1 temporary file half written, 2 temporary file complete and
  // synced, 3 backup link made, 4 backup renamed into place, 5 record renamed into place,
  // 6 directory synced.  0 disables.
  void crashAfterWriteStepForTesting(int step) { crashAfterStep_ = step; }
  // Test hook: called on the thread doing the write after each of those steps, with its
  // number (a test process can stop there and be killed mid-write).
  void onWriteStepForTesting(std::function<void(int)> hook) { stepHook_ = std::move(hook); }

  // The same record text with the checksum its content calls for (members in key order);
  // nullopt when the text is not a JSON object.  For tests and the fuzzer, which make
  // records that must pass the checksum to reach the checks behind it.
  static std::optional<std::string> signedRecordForTesting(std::string_view text);

  static constexpr int kFormatVersion = 1;

  // Where its problems are logged besides problems() (the runtime gives its own); none:
  // standard error.
  void setLog(Log* log) { log_ = log; }

 private:
  // Transparent, so string_view lookups build no string.  Deliberately not noexcept: that
  // makes the standard library keep each node's hash, so walking a bucket compares stored
  // hashes instead of rehashing every key on the way.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  void set(std::string_view key, Value value);
  void open();
  // Reads and checks one record file; on failure says what is wrong in `why`.
  static bool readRecord(const std::string& path, Map& out, std::string& bytes, std::string& why);
  // Checks a record file that failed to load and moves it aside; reports either way.
  void setAsideDamaged(const std::string& path, const std::string& why);
  // One write of the record's files, as the writer thread (or flush) does it.
  struct WriteJob {
    std::string bytes;          // the new record
    bool recordOnDisk = false;  // the record file holds recordBytes, a good record
    std::string recordBytes;
    std::uint64_t generation = 0;  // the changes the new record holds
    int crashAfterStep = 0;
  };
  struct WriteOutcome {
    bool ok = false;
    bool crashed = false;  // stopped by crashAfterWriteStepForTesting
    std::string what, path;
    int err = 0;
  };
  WriteOutcome writeFiles(const WriteJob& job) const;
  WriteJob makeJob();
  void apply(const WriteJob& job, const WriteOutcome& out);
  bool writeRecord();  // on the calling thread
  void startWrite();   // on the writer thread
  void writerLoop();
  void collect();  // takes a finished write's outcome, if any
  bool writeFailed(const std::string& what, const std::string& path, int err);
  std::string serialize() const;
  void report(const std::string& line);

  std::string directory_;
  std::string recordPath_, backupPath_, tempPath_, backupTempPath_;
  Map values_;
  bool dirty_ = false;
  bool usable_ = false;  // directory set and writable, no damaged file stuck in place
  bool lastWriteFailed_ = false;
  bool recordOnDisk_ = false;  // recordPath_ holds recordBytes_, a good record
  bool crashed_ = false;
  int crashAfterStep_ = 0;
  double lastAttempt_ = 0;
  bool attempted_ = false;
  std::string recordBytes_;
  std::uint64_t writeCount_ = 0;
  std::uint64_t generation_ = 0;  // changes made so far
  std::vector<std::string> problems_;
  Log* log_ = nullptr;
  std::string lastWriteError_;
  std::function<void(int)> stepHook_;

  // The writer thread, started by the first write it is given.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<WriteJob> queued_;    // handed over, not yet taken
  bool writing_ = false;              // a job is queued or being written
  std::optional<WriteJob> finished_;  // written, outcome not yet taken
  WriteOutcome finishedOutcome_;
  bool stopping_ = false;
};

}  // namespace ch
