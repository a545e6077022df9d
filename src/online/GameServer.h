#pragma once
// Game-server client. Only what the core's teardown needs exists so far;
// the game-server issue fills it in.
class GameServer {
 public:
  virtual ~GameServer() = default;
};
