// kiv.dct in Pd: the discrete cosine transform of a list.
#include "lists/dct/dct_declaration.h"
#include "lists/dct/dct_kernel.h"
#include "pd/pd_class.h"

namespace kiv::lists::dct {
namespace {

// Lists up to this length take their cosines from a table, as in the Max
// object.
inline constexpr int32_t kMaxTableLength = 128;

struct Dct {
  static constexpr const char* kClassName = dct::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kOutlets = 1;
  struct State {
    int64_t fbe;
    int32_t table_n = 0;
    std::vector<double> cosines;
  };
  static constexpr std::array kAttributes{pd::bind<State>(kFbeAttribute, pd::store<&State::fbe>)};

  static void list(State& s, int argc, const t_atom* argv, const pd::MessageOut& out) {
    if (argc <= 0 || !argv) return;  // no coefficients: nothing to send
    std::vector<double> values(static_cast<size_t>(argc)), sums(static_cast<size_t>(argc));
    for (int j = 0; j < argc; ++j) values[static_cast<size_t>(j)] = atom_getfloat(&argv[j]);
    if (argc <= kMaxTableLength) {
      if (s.table_n != argc) {
        s.cosines.resize(static_cast<size_t>(argc) * static_cast<size_t>(argc));
        cosine_table(argc, s.cosines.data());
        s.table_n = argc;
      }
      coefficients(values.data(), argc, s.cosines.data(), sums.data());
    } else {
      for (int i = 0; i < argc; ++i)
        sums[static_cast<size_t>(i)] = coefficient(values.data(), argc, i);
    }
    if (s.fbe) sums[0] = with_band_energy(sums[0], argc);
    out.list(0, sums.data(), argc);
  }
};

}  // namespace
}  // namespace kiv::lists::dct

KIV_PD_SETUP(setup_kiv0x2edct) { kiv::pd::message_setup<kiv::lists::dct::Dct>(); }
