// kiv_vamp_rdf DIR: writes kiv-descriptors.cat and kiv-descriptors.n3 into
// DIR, the category of each plug-in and the RDF description a host reads
// to show what each plug-in, parameter and output is. Both are made from
// the library's own descriptors (the registry's names, descriptions and
// units, the declarations' ranges), through the Vamp C interface a host
// uses.
#include <vamp/vamp.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "registry/classes.h"

// The plug-in library's C entry point, linked into this tool. Indices run from 0, and the null
// after the last plug-in ends both loops in main.
extern "C" const VampPluginDescriptor* vampGetPluginDescriptor(unsigned int version,
                                                               unsigned int index);

namespace {

// Goes into the file names, the category keys and the plug-in URIs alike, so a change here renames
// them all together.
constexpr char kLibrary[] = "kiv-descriptors";
// Outputs are described by an instance made at this rate, so the frame rates and the Hz in bin
// names written to the RDF are those for 44100 Hz.
constexpr float kRate = 44100.0f;
// A host reads a described plug-in's licence as a URI.
constexpr char kLicence[] = "https://www.gnu.org/licenses/gpl-3.0.html";

// A Turtle string: quotes, backslashes and line ends escaped.
std::string literal(const char* text) {
  std::string out = "\"";
  // A null pointer from the C interface becomes the empty string "", so each property still has a
  // value.
  for (const char* p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += *p;
    }
  }
  return out + "\"";
}

std::string number(float v) {
  std::ostringstream s;
  // Nine significant digits are enough to read back the same float, where the stream's default of
  // six is not: 0.95f is written as 0.949999988.
  s.precision(9);
  s << v;
  return s.str();
}

// The class of a plug-in, by its identifier: "kiv-rolloff" is kiv.rolloff~.
const kiv::registry::ClassEntry* class_of(std::string_view id) {
  for (const auto& e : kiv::registry::collection()) {
    std::string c;
    for (char ch : e.name)
      if (ch != '~') c += ch == '.' ? '-' : ch;
    if (c == id && e.kind == kiv::registry::ClassKind::kSignal) return &e;
  }
  return nullptr;
}

// Where a host's menus put the plug-in.
std::string category(std::string_view id) {
  const auto* e = class_of(id);
  // A plug-in with no signal class behind it ends here, as the one for the pitch chain does.
  if (!e) return "Pitch";
  switch (e->output) {
    case kiv::registry::ClassOutput::kPerBin:
      return "Visualisation";
    case kiv::registry::ClassOutput::kList:
      return "Low Level Features > Bands and Peaks";
    default:
      return "Low Level Features > Spectral";
  }
}

// Writes one Turtle block for the plug-in, which names its parameters and outputs, then a block
// for each of these. The names are built the same way in both places, from base, "_param_" or
// "_output_" and the identifier; if they differed, the links would lead nowhere.
void write_plugin(std::ostream& n3, const VampPluginDescriptor& d) {
  const std::string base = std::string("plugbase:") + d.identifier;
  n3 << base << " a vamp:Plugin ;\n"
     << "    dc:title " << literal(d.name) << " ;\n"
     << "    vamp:name " << literal(d.name) << " ;\n"
     << "    dc:description " << literal(d.description) << " ;\n"
     << "    foaf:maker :maker ;\n"
     << "    cc:license <" << kLicence << "> ;\n"
     << "    dc:rights " << literal(d.copyright) << " ;\n"
     << "    vamp:identifier " << literal(d.identifier) << " ;\n"
     << "    vamp:vamp_API_version vamp:api_version_2 ;\n"
     << "    owl:versionInfo \"" << d.pluginVersion << "\" ;\n"
     << "    vamp:input_domain vamp:TimeDomain ;\n";
  for (unsigned i = 0; i < d.parameterCount; ++i)
    n3 << "    vamp:parameter " << base << "_param_" << d.parameters[i]->identifier << " ;\n";
  // Parameters stand in the static descriptor, but outputs can be asked only of an instance. If
  // none can be made, the count is 0 and the plug-in is written without outputs.
  VampPluginHandle h = d.instantiate(&d, kRate);
  const unsigned outputs = h ? d.getOutputCount(h) : 0;
  for (unsigned i = 0; i < outputs; ++i) {
    VampOutputDescriptor* o = d.getOutputDescriptor(h, i);
    n3 << "    vamp:output " << base << "_output_" << o->identifier << " ;\n";
    // The plug-in allocated this descriptor and must free it itself; its strings are not to be
    // used after this call.
    d.releaseOutputDescriptor(o);
  }
  n3 << "    .\n";
  for (unsigned i = 0; i < d.parameterCount; ++i) {
    const VampParameterDescriptor& p = *d.parameters[i];
    n3 << base << "_param_" << p.identifier << " a vamp:Parameter ;\n"
       << "    vamp:identifier " << literal(p.identifier) << " ;\n"
       << "    dc:title " << literal(p.name) << " ;\n"
       << "    dc:description " << literal(p.description) << " ;\n"
       << "    dc:format " << literal(p.unit) << " ;\n"
       << "    vamp:unit " << literal(p.unit) << " ;\n"
       << "    vamp:min_value " << number(p.minValue) << " ;\n"
       << "    vamp:max_value " << number(p.maxValue) << " ;\n"
       << "    vamp:default_value " << number(p.defaultValue) << " ;\n";
    // The step has a meaning only for quantised parameters.
    if (p.isQuantized) n3 << "    vamp:quantize_step " << number(p.quantizeStep) << " ;\n";
    n3 << "    vamp:value_names (";
    // The array of names ends with a null and may itself be null, in which case the list is
    // written empty.
    for (const char* const* v = p.valueNames; v && *v; ++v) n3 << " " << literal(*v);
    n3 << " ) ;\n    .\n";
  }
  // Asked for a second time, since the first descriptors were released while the plug-in's own
  // block was being written.
  for (unsigned i = 0; i < outputs; ++i) {
    VampOutputDescriptor* o = d.getOutputDescriptor(h, i);
    n3 << base << "_output_" << o->identifier << " a vamp:DenseOutput ;\n"
       << "    vamp:identifier " << literal(o->identifier) << " ;\n"
       << "    dc:title " << literal(o->name) << " ;\n"
       << "    dc:description " << literal(o->description) << " ;\n"
       << "    vamp:fixed_bin_count \"" << (o->hasFixedBinCount ? "true" : "false") << "\" ;\n"
       << "    vamp:unit " << literal(o->unit) << " ;\n";
    // binCount counts only when the output says it is fixed; for a varying count both the number
    // and the names are left out.
    if (o->hasFixedBinCount) {
      n3 << "    vamp:bin_count " << o->binCount << " ;\n    vamp:bin_names (";
      // Names are optional, as a whole and one by one. A missing one is written as "" so that the
      // list keeps binCount entries and later names stay at their own bin.
      for (unsigned k = 0; k < o->binCount; ++k)
        n3 << " " << literal(o->binNames && o->binNames[k] ? o->binNames[k] : "");
      n3 << " ) ;\n";
    }
    // The sample type is written as a constant, not read from the descriptor; it agrees with what
    // frame_output sets.
    n3 << "    vamp:sample_type vamp:FixedSampleRate ;\n"
       << "    vamp:sample_rate " << number(o->sampleRate) << " ;\n"
       << "    vamp:computes_signal_type af:Signal ;\n    .\n";
    d.releaseOutputDescriptor(o);
  }
  // Comes after the last release, because releasing a descriptor belongs to the time the instance
  // is in use.
  if (h) d.cleanup(h);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kiv_vamp_rdf DIR\n";
    return 64;
  }
  const std::string dir = argv[1];
  std::ofstream cat(dir + "/" + kLibrary + ".cat");
  std::ofstream n3(dir + "/" + kLibrary + ".n3");
  n3 << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
        "@prefix vamp: <http://purl.org/ontology/vamp/> .\n"
        "@prefix plugbase: <http://vamp-plugins.org/rdf/plugins/"
     << kLibrary
     << "#> .\n"
        "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
        "@prefix dc: <http://purl.org/dc/elements/1.1/> .\n"
        "@prefix af: <http://purl.org/ontology/af/> .\n"
        "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
        "@prefix cc: <http://web.resource.org/cc/> .\n"
        // A host expands names of these vocabularies with the file's own
        // prefixes: each must be declared, used or not.
        "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
        "@prefix : <#> .\n\n"
        "<> a vamp:PluginDescription ;\n"
        "    foaf:primaryTopic <http://vamp-plugins.org/rdf/plugins/"
     << kLibrary << "> .\n\n:maker foaf:name \"kiv.descriptors\" .\n\n"
     << "plugbase:library a vamp:PluginLibrary ;\n"
     << "    vamp:identifier " << literal(kLibrary) << " ;\n"
     << "    dc:title \"kiv.descriptors\" ;\n"
     << "    dc:description "
     << literal(
            "The audio descriptors of kiv.descriptors: a plug-in per signal class, and the pitch "
            "of kiv analyze's default chain")
     << " ;\n";
  // The plug-ins are gone through twice: the library's block must list them all and be closed with
  // its "." before the first plug-in's own block can start.
  for (unsigned i = 0;; ++i) {
    const VampPluginDescriptor* d = vampGetPluginDescriptor(VAMP_API_VERSION, i);
    if (!d) break;
    n3 << "    vamp:available_plugin plugbase:" << d->identifier << " ;\n";
  }
  n3 << "    foaf:maker :maker ;\n    .\n\n";
  for (unsigned i = 0;; ++i) {
    const VampPluginDescriptor* d = vampGetPluginDescriptor(VAMP_API_VERSION, i);
    if (!d) break;
    // One line per plug-in: "vamp:", the library and the identifier make the key, and the menu
    // path follows the double colon, its levels parted by " > ".
    cat << "vamp:" << kLibrary << ":" << d->identifier << "::" << category(d->identifier) << "\n";
    write_plugin(n3, *d);
    n3 << "\n";
  }
  // A stream that failed to open stays failed through later writes, so this single test covers
  // both files. A missing DIR ends here, as it is not created.
  if (!cat || !n3) {
    std::cerr << "kiv_vamp_rdf: cannot write into " << dir << "\n";
    return 73;
  }
  return 0;
}
