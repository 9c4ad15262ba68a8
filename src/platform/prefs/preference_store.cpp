// The preference store: one JSON record on disk, served from memory (format and file rules
// in preference_store.h).
//
// Index
//   1. helpers      checksum, file names, whole writes, directory sync, value comparison
//   2. opening      the directory, the record or its previous copy, damaged files set aside
//   3. values       reads and writes in memory, the sorted listing
//   4. writing      the once-a-second tick, flush, the atomic write with its backup, a new game
#include "platform/prefs/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace ch {

// ================================================================ 1. helpers

namespace {

// Reals are single precision; a JSON type with float numbers writes them in their shortest
// form ("1.2", not "1.2000000476837158") and reads them back bit for bit.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr const char* kFormatName = "crownhold-progress";

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The text the checksum covers: the compact record without its checksum member.
std::string canonical(const Json& doc) { return doc.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string errnoText(int err) { return std::strerror(err); }

const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// `base`, or `base-2`, `base-3`... whichever does not exist yet, so nothing set aside is
// ever replaced.
std::string freshName(const std::string& base) {
  std::string name = base;
  for (int n = 2; pathExists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void syncDirectory(const std::string& dir) {
  // Makes the renames durable; some file systems refuse fsync on a directory, and the
  // renames themselves are already done, so a failure here is not an error.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
  return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
}

Json realToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

}  // namespace

// ================================================================ 2. opening

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::string directory) : directory_(std::move(directory)) {
  if (directory_.empty()) {
    report("preference store: no directory given; progress is kept in memory only and will not be saved");
    return;
  }
  recordPath_ = directory_ + "/progress.json";
  backupPath_ = recordPath_ + ".bak";
  tempPath_ = recordPath_ + ".tmp";
  backupTempPath_ = backupPath_ + ".tmp";
  open();
}

PreferenceStore::~PreferenceStore() {
  if (!crashed_) flush();
  waitForWrite();  // a crashed store's writer may still be winding down
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }
}

void PreferenceStore::open() {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec || !std::filesystem::is_directory(directory_, ec)) {
    lastWriteError_ = "cannot use directory " + directory_ + ": " + (ec ? ec.message() : std::string("not a directory"));
    report("preference store: " + lastWriteError_ + "; progress is kept in memory only and will not be saved");
    return;
  }
  // Leftovers of a write that was cut short; the record itself is always complete.
  ::unlink(tempPath_.c_str());
  ::unlink(backupTempPath_.c_str());
  int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    lastWriteError_ = "cannot write in directory " + directory_ + " (" + tempPath_ + ": " + errnoText(errno) + ")";
    report("preference store: " + lastWriteError_ + "; progress is kept in memory only and will not be saved");
  } else {
    ::close(fd);
    ::unlink(tempPath_.c_str());
    usable_ = true;
  }

  // The record, else its previous copy, else a new empty record.
  std::string why;
  if (pathExists(recordPath_)) {
    Map m;
    std::string bytes;
    if (readRecord(recordPath_, m, bytes, why)) {
      values_ = std::move(m);
      recordBytes_ = std::move(bytes);
      recordOnDisk_ = true;
      // A damaged previous copy would be replaced by the next write: set it aside now.
      Map unused;
      std::string unusedBytes, backupWhy;
      if (pathExists(backupPath_) && !readRecord(backupPath_, unused, unusedBytes, backupWhy))
        setAsideDamaged(backupPath_, backupWhy);
      return;
    }
    setAsideDamaged(recordPath_, why);
  }
  if (pathExists(backupPath_)) {
    Map m;
    std::string bytes, backupWhy;
    if (readRecord(backupPath_, m, bytes, backupWhy)) {
      values_ = std::move(m);
      report("preference store: loaded the previous copy " + backupPath_ + " in place of " + recordPath_ +
             (why.empty() ? " (which is missing)" : ""));
      // Re-create the record from the copy at the next write.
      dirty_ = true;
      return;
    }
    setAsideDamaged(backupPath_, backupWhy);
    report("preference store: neither " + recordPath_ + " nor " + backupPath_ + " could be used; starting a new empty record");
    return;
  }
  if (!why.empty()) report("preference store: there is no previous copy " + backupPath_ + "; starting a new empty record");
}

bool PreferenceStore::readRecord(const std::string& path, Map& out, std::string& bytes, std::string& why) {
  // Non-blocking, so that a FIFO in the record's place cannot hold the game at open().
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot be opened: " + errnoText(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string("is not a regular file (") + fileKind(st.st_mode) + ")";
    ::close(fd);
    return false;
  }
  bytes.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read: " + errnoText(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);

  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  Json doc;
  try {
    // Every number is checked by the parser: one out of the range of its type is a fault here.
    doc = parseStrictJson<Json>(bytes);
  } catch (const JsonTextError& e) {
    using K = JsonTextError::Kind;
    why = (e.kind == K::Syntax        ? "not valid JSON (truncated or garbage): "
           : e.kind == K::NumberRange ? "a number outside the range of the record's types: "
                                      : "not a valid record: ") +
          std::string(e.what());
    return false;
  }
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormatName) {
    why = "not a progress record (no \"format\": \"" + std::string(kFormatName) + "\")";
    return false;
  }
  if (!doc.contains("version") || !doc["version"].is_number_integer()) {
    why = "no format version";
    return false;
  }
  if (doc["version"] != kFormatVersion) {
    why = "format version " + doc["version"].dump() + " is not supported (this build reads version " +
          std::to_string(kFormatVersion) + ")";
    return false;
  }
  if (!doc.contains("checksum") || !doc["checksum"].is_string()) {
    why = "no checksum";
    return false;
  }
  std::string stated = doc["checksum"].get<std::string>();
  doc.erase("checksum");
  std::string computed = hex16(fnv1a64(canonical(doc)));
  if (stated != computed) {
    why = "checksum mismatch (the file says " + stated + ", its content gives " + computed + ")";
    return false;
  }
  if (!doc.contains("entries") || !doc["entries"].is_object()) {
    why = "no \"entries\" object";
    return false;
  }
  Map m;
  for (const auto& item : doc["entries"].items()) {
    const std::string& key = item.key();
    const Json& entry = item.value();
    auto bad = [&](const std::string& what) {
      why = "entry \"" + key + "\": " + what;
      return false;
    };
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return bad("needs a type and a value");
    const Json& v = entry["value"];
    if (entry["type"] == "int") {
      if (!v.is_number_integer()) return bad("an int entry needs an integer value");
      bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                         : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
      if (!fits) return bad("value " + v.dump() + " is outside the 32-bit integer range");
      m.emplace(key, static_cast<int>(v.get<std::int64_t>()));
    } else if (entry["type"] == "real") {
      if (v.is_number()) {
        m.emplace(key, v.get<float>());
      } else if (v == "nan" || v == "inf" || v == "-inf") {
        float f = v == "nan" ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        m.emplace(key, v == "-inf" ? -f : f);
      } else {
        return bad("a real entry needs a number");
      }
    } else {
      return bad("unknown type " + entry["type"].dump());
    }
  }
  out = std::move(m);
  return true;
}

void PreferenceStore::setAsideDamaged(const std::string& path, const std::string& why) {
  std::string aside = freshName(path + ".damaged-" + timeStamp());
  if (::rename(path.c_str(), aside.c_str()) == 0) {
    report("preference store: " + path + " is damaged (" + why + "); moved aside to " + aside);
    return;
  }
  int err = errno;
  // Writing would replace the damaged file, so this session does not write at all.
  usable_ = false;
  lastWriteError_ = "the damaged " + path + " could not be moved aside (" + errnoText(err) + ")";
  report("preference store: " + path + " is damaged (" + why + ") and could not be moved aside (" + errnoText(err) +
         "); progress will not be saved this session so that the file stays as it is");
}

std::string PreferenceStore::defaultDirectory() {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/crownhold";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0]) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    return "crownhold";
  }
  return home + "/.local/share/crownhold";
}

// ================================================================ 3. values

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  float f = std::get<float>(it->second);
  if (std::isnan(f)) return fallback;
  if (f >= 2147483648.f) return INT_MAX;
  if (f <= -2147483648.f) return INT_MIN;
  return static_cast<int>(f);
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  return static_cast<float>(std::get<int>(it->second));
}

void PreferenceStore::setInt(std::string_view key, int value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { set(key, value); }

void PreferenceStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    if (sameValue(it->second, value)) return;
    it->second = value;
  }
  dirty_ = true;
  ++generation_;
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::entries() const {
  std::vector<std::pair<std::string, Value>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// ================================================================ 4. writing

bool PreferenceStore::persistent() const { return usable_ && !lastWriteFailed_ && !crashed_; }

void PreferenceStore::tick(double nowSeconds) {
  collect();
  if (!dirty_ || !usable_ || crashed_) return;
  if (writing_) return;  // one write at a time; the next tick tries again
  // A clock that went backwards (a new time base) counts as time passed.
  if (attempted_ && nowSeconds - lastAttempt_ < 1.0 && nowSeconds >= lastAttempt_) return;
  attempted_ = true;
  lastAttempt_ = nowSeconds;
  startWrite();
}

bool PreferenceStore::flush() {
  waitForWrite();
  if (!usable_ || crashed_) return false;
  if (!dirty_) return true;
  return writeRecord();
}

// ---- the writer thread ----
// The game thread hands over a job (the record's bytes and what the backup step needs) and
// takes the outcome back in collect(); the thread itself touches nothing else of the store.

void PreferenceStore::startWrite() {
  WriteJob job = makeJob();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = std::move(job);
    writing_ = true;
  }
  if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
  wake_.notify_all();
}

void PreferenceStore::writerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || queued_.has_value(); });
    if (!queued_) return;  // stopping, nothing left to write
    WriteJob job = std::move(*queued_);
    queued_.reset();
    lock.unlock();
    WriteOutcome out = writeFiles(job);
    lock.lock();
    finished_ = std::move(job);
    finishedOutcome_ = std::move(out);
    wake_.notify_all();
  }
}

void PreferenceStore::collect() {
  if (!writing_) return;
  std::optional<WriteJob> job;
  WriteOutcome out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_) return;
    job = std::move(finished_);
    finished_.reset();
    out = std::move(finishedOutcome_);
    writing_ = false;
  }
  apply(*job, out);
}

void PreferenceStore::waitForWrite() {
  if (!writing_) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return finished_.has_value(); });
  }
  collect();
}

std::string PreferenceStore::serialize() const {
  Json entries = Json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) entries[key] = {{"type", "int"}, {"value", *i}};
    else entries[key] = {{"type", "real"}, {"value", realToJson(std::get<float>(value))}};
  }
  Json doc = {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", std::move(entries)}};
  std::string sum = hex16(fnv1a64(canonical(doc)));
  doc["checksum"] = sum;
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<std::string> PreferenceStore::signedRecordForTesting(std::string_view text) {
  Json doc;
  try {
    doc = parseStrictJson<Json>(text);
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
  if (!doc.is_object()) return std::nullopt;
  doc.erase("checksum");
  std::string sum = hex16(fnv1a64(canonical(doc)));
  doc["checksum"] = sum;
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PreferenceStore::writeFailed(const std::string& what, const std::string& path, int err) {
  lastWriteError_ = what + " " + path + ": " + errnoText(err);
  // Reported once per run of failures; tick retries about once a second.
  if (!lastWriteFailed_)
    report("preference store: could not save progress: " + what + " " + path + ": " + errnoText(err) +
           "; progress is kept in memory and saving will be retried");
  lastWriteFailed_ = true;
  return false;
}

PreferenceStore::WriteJob PreferenceStore::makeJob() {
  WriteJob job;
  job.bytes = serialize();
  job.recordOnDisk = recordOnDisk_;
  if (recordOnDisk_) job.recordBytes = recordBytes_;
  job.generation = generation_;
  job.crashAfterStep = crashAfterStep_;
  return job;
}

bool PreferenceStore::writeRecord() {
  WriteJob job = makeJob();
  const WriteOutcome out = writeFiles(job);
  apply(job, out);
  return out.ok;
}

// The outcome of a write, on the game thread.
void PreferenceStore::apply(const WriteJob& job, const WriteOutcome& out) {
  if (out.crashed) {
    crashed_ = true;
    return;
  }
  if (!out.ok) {
    writeFailed(out.what, out.path, out.err);
    return;
  }
  recordBytes_ = job.bytes;
  recordOnDisk_ = true;
  dirty_ = generation_ != job.generation;  // changed again while it was written
  ++writeCount_;
  lastWriteError_.clear();
  if (lastWriteFailed_) {
    lastWriteFailed_ = false;
    logLine(log_, "preference store: saving works again (" + recordPath_ + ")");
  }
}

// The atomic write (see the header); touches only the files, so it can run on the writer thread.
PreferenceStore::WriteOutcome PreferenceStore::writeFiles(const WriteJob& job) const {
  WriteOutcome out;
  auto failed = [&out](const char* what, const std::string& path, int err) {
    out.what = what;
    out.path = path;
    out.err = err;
    return out;
  };
  auto crashHere = [&](int step) {
    if (stepHook_) stepHook_(step);
    if (job.crashAfterStep != step) return false;
    out.crashed = true;
    return true;
  };
  const std::string& bytes = job.bytes;

  // 1-2: the new record, complete and on the disk, under the temporary name.
  int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot create", tempPath_, errno);
  std::size_t half = bytes.size() / 2;
  bool ok = writeAll(fd, bytes.data(), half);
  if (ok && crashHere(1)) {
    ::close(fd);
    return out;
  }
  ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tempPath_.c_str());
    return failed("cannot write", tempPath_, err);
  }
  if (crashHere(2)) return out;

  // 3-4: the record being replaced becomes the previous copy.
  if (job.recordOnDisk) {
    ::unlink(backupTempPath_.c_str());
    if (::link(recordPath_.c_str(), backupTempPath_.c_str()) != 0) {
      // Not every file system has hard links: write the bytes the record is known to hold.
      int bfd = ::open(backupTempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (bfd < 0) return failed("cannot create", backupTempPath_, errno);
      bool bok = writeAll(bfd, job.recordBytes.data(), job.recordBytes.size()) && ::fsync(bfd) == 0;
      int berr = errno;
      ::close(bfd);
      if (!bok) return failed("cannot write", backupTempPath_, berr);
    }
    if (crashHere(3)) return out;
    if (::rename(backupTempPath_.c_str(), backupPath_.c_str()) != 0) return failed("cannot replace", backupPath_, errno);
    // When the previous copy already was a link to the record (a write cut short after this
    // step), rename() succeeds without moving anything: drop the extra name.
    ::unlink(backupTempPath_.c_str());
    if (crashHere(4)) return out;
  }

  // 5-6: the new record takes the real name.
  if (::rename(tempPath_.c_str(), recordPath_.c_str()) != 0) return failed("cannot replace", recordPath_, errno);
  if (crashHere(5)) return out;
  syncDirectory(directory_);
  if (crashHere(6)) return out;
  out.ok = true;
  return out;
}

bool PreferenceStore::startNewRecord() {
  waitForWrite();
  if (crashed_) return false;
  if (!directory_.empty() && !usable_) {
    report("preference store: cannot start a new record: " + directory_ + " cannot be used");
    return false;
  }
  if (usable_) {
    if (!flush()) {
      report("preference store: cannot start a new record: the current one could not be saved first");
      return false;
    }
    std::string stamp = timeStamp();
    // The previous copy first: if we stop in between, the current record is still in place.
    for (const std::string* path : {&backupPath_, &recordPath_}) {
      if (!pathExists(*path)) continue;
      std::string aside = freshName(*path + ".old-" + stamp);
      if (::rename(path->c_str(), aside.c_str()) != 0) {
        report("preference store: cannot start a new record: cannot move " + *path + " to " + aside + ": " + errnoText(errno));
        return false;
      }
      logLine(log_, "preference store: set aside " + *path + " as " + aside);
    }
  }
  values_.clear();
  dirty_ = false;
  recordOnDisk_ = false;
  recordBytes_.clear();
  return true;
}

void PreferenceStore::report(const std::string& line) {
  problems_.push_back(line);
  logLine(log_, line);
}

}  // namespace ch
