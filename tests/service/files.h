#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_service {

// The files service's in-memory libraries: folders and items by id, uploads
// kept whole. Enough for the client's calls to be answered consistently.
class FilesState {
 public:
  struct Item {
    std::string id;
    std::string parent;
    std::string name;
    bool folder = false;
    std::string content;
    bool trashed = false;
  };
  struct Library {
    std::string id;
    std::string top;
    std::map<std::string, Item> items;
  };

  std::map<std::string, Library> libraries;
  int next_id = 1;

  Library& library(const std::string& id);
};

}  // namespace test_service
