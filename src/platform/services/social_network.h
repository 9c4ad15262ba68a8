#pragma once
// The social-network service.  There is no account to connect to; initialising is noted in
// the log so a run shows that start-up reached it.
namespace ch {

class Log;

// One per run: components reach it as scene().runtime().service<SocialNetwork>().
class SocialNetwork {
 public:
  void initialise();
  bool initialised() const { return initialised_; }
  // Where the line goes (the runtime gives its own); none: standard error.
  void setLog(Log* log) { log_ = log; }

 private:
  bool initialised_ = false;
  Log* log_ = nullptr;
};

}  // namespace ch
