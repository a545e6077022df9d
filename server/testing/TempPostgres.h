#pragma once
// A PostgreSQL server of our own for a test or benchmark run: a fresh
// cluster in a temporary folder, reached only through a unix socket in that
// folder, removed again by stop(). Uses Debian's postgresql binaries and,
// when run as root, runs them as an unprivileged user (PostgreSQL refuses
// root).
#include <string>
#include <vector>

namespace kserver {

class TempPostgres {
 public:
  TempPostgres() = default;
  ~TempPostgres() { stop(); }
  TempPostgres(const TempPostgres&) = delete;
  TempPostgres& operator=(const TempPostgres&) = delete;

  // False with `error` (and the tail of the server's log) when it cannot.
  bool start(std::string& error);
  void stop();
  // Stops and starts the server again, cutting every open connection.
  bool restart(std::string& error);

  // For the database `dbname`, created on demand by createDatabase.
  std::string conninfo(const std::string& dbname = "postgres") const;
  bool createDatabase(const std::string& dbname, std::string& error);

 private:
  bool run(const std::vector<std::string>& args, std::string& error);
  std::string logTail() const;

  std::string binDir_;
  std::string dir_;
  std::string runAs_;  // empty: run as ourselves
  bool running_ = false;
};

}  // namespace kserver
