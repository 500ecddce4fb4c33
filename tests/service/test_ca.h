#pragma once

#include <filesystem>
#include <string>

namespace test_service {

// A certificate authority made for one test run (EC P-256), and a server
// certificate it issued for 127.0.0.1 and localhost. The files are PEM in
// `folder`: ca.pem (what a client trusts), server.pem and server.key.
struct TestCa {
  std::filesystem::path folder;
  std::filesystem::path ca_file;
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  std::string ca_pem;
  std::string cert_pem;
  std::string key_pem;
};

TestCa make_test_ca(const std::filesystem::path& folder, const std::string& name = "zel test CA");

}  // namespace test_service
