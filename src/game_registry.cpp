// Game components register themselves from their own source files; this unit keeps the
// game library non-empty while a subsystem folder has no sources yet.
namespace crownhold_game {
int linked = 1;
}
