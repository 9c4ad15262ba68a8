#pragma once
// The social-network service.  There is no account to connect to; initialising is noted in
// the log so a run shows that start-up reached it.
namespace ch {

// One per run: components reach it as scene().runtime().service<SocialNetwork>().
class SocialNetwork {
 public:
  void initialise();
  bool initialised() const { return initialised_; }

 private:
  bool initialised_ = false;
};

}  // namespace ch
