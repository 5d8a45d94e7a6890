// The check of the patchers a package ships, run by the stand-in host: every
// box of the collection is created from its text (inside a pfft~'s
// container where it sits in one) and compared with what the patcher says
// of it; the host's own classes are compared with a table of their inlets
// and outlets; patch cords, pfft~ patchers, attruis and the messages that
// reach the collection's objects are followed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host.h"
#include "tools/package/patcher.h"

namespace kiv::tool::package {

// A box's inlets and outlets, with the type of each outlet ("signal", "",
// "bang", "int", "float").
struct BoxCounts {
  int inlets = 0;
  int outlets = 0;
  std::vector<std::string> outlet_types;
};

// The counts of one of the host's own classes used in patchers, from its
// maxclass ("message", "attrui", ...) or, for an object box, its text
// ("cycle~ 440", "unpack f f"). None for a class the table does not know,
// and for "pfft~" and "p", whose counts follow the patcher they hold.
std::optional<BoxCounts> host_box_counts(std::string_view maxclass, std::string_view text);

struct CheckCounts {
  int files = 0;
  int patchers = 0;  // every level checked: files, subpatchers, pfft~ patchers loaded
  int boxes = 0;
  int lines = 0;
  int objects = 0;                     // boxes of the collection created
  int host_boxes = 0;                  // boxes of the host's own classes compared with the table
  int pfft_loads = 0;                  // pfft~ boxes whose patcher was found and checked
  int messages = 0;                    // messages delivered to the collection's objects
  int attruis = 0;                     // attruis whose attribute was looked up
  std::map<std::string, int> classes;  // boxes created, per class of the collection
};

class PatcherCheck {
 public:
  // search: the folders in which "pfft~ NAME" finds NAME.maxpat (the
  // package's patchers/ folder); the folder of the file checked comes first.
  PatcherCheck(host::Host& host, std::vector<std::filesystem::path> search);
  ~PatcherCheck();
  PatcherCheck(const PatcherCheck&) = delete;
  PatcherCheck& operator=(const PatcherCheck&) = delete;

  // Checks one patcher file; what is wrong goes to problems().
  void check_file(const std::filesystem::path& file);
  // The same for a patcher's text; name stands for the file in messages.
  void check_text(std::string_view json_text, const std::string& name,
                  const std::filesystem::path& folder = {});

  const std::vector<std::string>& problems() const { return problems_; }
  const CheckCounts& counts() const { return counts_; }
  // The files given to check_file that are missing or cannot be read
  // (their problem is among problems()).
  int missing_files() const { return missing_files_; }

  // The most pfft~ patchers loaded for one file checked, its own and those
  // of the patchers they load.
  static constexpr int kMaxLoads = 256;

  struct Level;

 private:
  void check_patcher(const Patcher& patcher, const std::string& where,
                     const std::filesystem::path& folder);
  std::unique_ptr<Level> check_level(const Patcher& patcher, const std::string& where,
                                     const host::Container* container,
                                     const std::filesystem::path& folder, int depth);
  // Where a level is checked: the container of its boxes (none outside a
  // pfft~), the folder its patcher came from, its depth.
  struct Place {
    const host::Container* container;
    const std::filesystem::path& folder;
    int depth;
  };
  // Checks a box and what it holds, and compares the inlets and outlets it
  // declares with those it has. Each of the four kinds of box finds what
  // it has; false when it cannot tell, the problem said.
  void check_box(Level& level, const PatcherBox& box, const Place& place);
  bool create_object(Level& level, const PatcherBox& box, const std::string& here,
                     const host::Container* container);
  bool load_pfft(Level& level, const PatcherBox& box, const std::string& here, const Place& place);
  bool open_subpatcher(Level& level, const PatcherBox& box, const std::string& here,
                       const Place& place);
  bool count_host_box(Level& level, const PatcherBox& box, const std::string& here,
                      const host::Container* container);
  void compare_counts(const PatcherBox& box, const BoxCounts& counts, const std::string& here);
  // A pfft~'s patcher file: in the folder of the patcher, then on the
  // search path.
  std::optional<std::filesystem::path> find_patcher(const std::string& file_name,
                                                    const std::filesystem::path& folder) const;
  void check_cords(Level& level);
  void follow_messages(Level& level);
  void check_attrui(Level& level, const PatcherBox& box, const std::string& from);
  // Where a message has been, as (level, box id, inlet): it goes on from
  // each only once, however many cords and paths lead there.
  using Reached = std::set<std::tuple<const Level*, std::string, int>>;
  void deliver(Level& level, const PatchLine& line, const std::string& selector,
               const std::string& message, const std::string& from, int depth, Reached& reached);
  void problem(const std::string& where, const std::string& text);

  host::Host& host_;
  std::vector<std::filesystem::path> search_;
  std::vector<std::string> problems_;
  CheckCounts counts_;
  int missing_files_ = 0;
  // The patcher files being loaded, from the file checked to the pfft~
  // patcher loaded last (a patcher among them that loads again is a
  // cycle), and the pfft~ patchers loaded for the file checked.
  std::vector<std::filesystem::path> loading_;
  int loads_ = 0;
};

}  // namespace kiv::tool::package
