/*
 * Turns population XML into a populationDB and then copies it into CitizenFactory's production
 * settings. The helpers check the tree piece by piece and throw Bad on a problem; parse() catches
 * that and returns it as an error string, so a file is accepted whole or not at all. readFile()
 * keeps the parsed result in popDBFile, and loadData() applies what is stored there, creating
 * marker objects in the current scene. Reading therefore has to come before applying, an order
 * that both LoadItems() overloads keep.
 */
#include "crowd/population/XMLLoader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "crowd/population/CitizenFactory.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"

namespace Crowd {
namespace {

// A parse failure: what was wrong and where.
struct Bad {
    // Handed out unchanged as the error text of parse(). Element and attribute problems start with
    // the path built by where().
    std::string what;
};

// Climbs towards the root, putting each name in front of the path, so a worker's start height
// reads /populationDB/Population/ActorData/Trabalhador_x003A_/Workers_x003A_/posicao/y. There is
// no index in it: two sibling workers give the same path.
std::string where(pugi::xml_node n) {
    std::string path;
    // The document node above the root is not an element, which ends the climb. A null node gives
    // an empty path.
    for (; n && n.type() == pugi::node_element; n = n.parent())
        path = "/" + std::string(n.name()) + path;
    return path;
}

// Takes the whole text or refuses it; both bounds are inclusive. from_chars skips no blanks and
// accepts no plus sign, so " 7", "+7" and "7a" are all refused.
long long integer(const char* s, const std::string& at, long long lo, long long hi) {
    long long v = 0;
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, v);
    // The pointer test catches trailing characters: for "12a" the parse succeeds with 12 but stops
    // before the end. A number too large for long long also sets ec, so it is reported as not an
    // integer instead of out of range.
    if (r.ec != std::errc() || r.ptr != end || s == end)
        throw Bad{at + ": '" + std::string(s) + "' is not an integer"};
    if (v < lo || v > hi)
        throw Bad{at + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                  std::to_string(hi)};
    return v;
}

// Same whole-text rule as integer(), independent of the locale: the decimal sign is a point, and
// "1e3" reads as 1000.
float real(const char* s, const std::string& at) {
    float v = 0;
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, v);
    // from_chars accepts "inf" and "nan" as valid numbers, so finiteness needs its own test to
    // keep them out of positions and radii.
    if (r.ec != std::errc() || r.ptr != end || s == end || !std::isfinite(v))
        throw Bad{at + ": '" + std::string(s) + "' is not a finite number"};
    return v;
}

// The only children of `n` are elements named in `allowed` (text between them is blank).
void onlyElements(pugi::xml_node n, std::initializer_list<const char*> allowed) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() == pugi::node_comment) continue;
        if (c.type() != pugi::node_element) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // Blank text passes because indentation carries no data; one other character
                // between the elements refuses the file instead of being ignored.
                for (const char* p = c.value(); *p; ++p)
                    if (!std::isspace(static_cast<unsigned char>(*p)))
                        throw Bad{where(n) + ": unexpected text"};
                continue;
            }
            throw Bad{where(n) + ": unexpected content"};
        }
        bool ok = false;
        for (const char* a : allowed) ok = ok || std::strcmp(c.name(), a) == 0;
        // Uses the path of the child, not of n, so that the message names the unknown element
        // itself. The comparison is exact, including case.
        if (!ok) throw Bad{where(c) + ": unknown element"};
    }
}

// child() returns the first match, so without the next_sibling() test a duplicate element would be
// dropped silently. An optional element that is absent comes back as a null node, which items()
// turns into an empty list and name() into nullopt.
pugi::xml_node only(pugi::xml_node parent, const char* name, bool required) {
    pugi::xml_node n = parent.child(name);
    if (!n && required) throw Bad{where(parent) + "/" + name + ": missing"};
    if (n && n.next_sibling(name)) throw Bad{where(parent) + "/" + name + ": given twice"};
    return n;
}

// The components may come in any order, but each must appear exactly once, so a partly filled
// vector is never returned.
wf::Vec3 vec3(pugi::xml_node n) {
    onlyElements(n, {"x", "y", "z"});
    wf::Vec3 v;
    v.x = real(only(n, "x", true).child_value(), where(n) + "/x");
    v.y = real(only(n, "y", true).child_value(), where(n) + "/y");
    v.z = real(only(n, "z", true).child_value(), where(n) + "/z");
    return v;
}

// A null list is valid and gives no items, which lets actor() pass the result of an optional
// only() straight in.
std::vector<pugi::xml_node> items(pugi::xml_node list, const char* item) {
    std::vector<pugi::xml_node> out;
    if (!list) return out;
    onlyElements(list, {item});
    for (pugi::xml_node c : list.children(item)) {
        // Tested before the push: the 10000th item is still accepted and the next one throws.
        if (out.size() >= XMLLoader::kMaxItems)
            throw Bad{where(list) + ": more than " + std::to_string(XMLLoader::kMaxItems) +
                      " items"};
        out.push_back(c);
    }
    return out;
}

// A text element: its text, and nothing but text (and comments) inside it.
std::optional<std::string> name(pugi::xml_node n) {
    // Absent and empty stay distinct here: nullopt for no element, an empty string for an element
    // without text.
    if (!n) return std::nullopt;
    for (pugi::xml_node c : n.children())
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata &&
            c.type() != pugi::node_comment)
            throw Bad{where(n) + ": text expected, not elements"};
    return std::string(n.child_value());
}

// The attribute is required and its lower bound is fixed at 0. The cast to int loses nothing as
// long as hi fits an int; actor() passes kMaxCount, 100000.
int attribute(pugi::xml_node n, const char* a, long long hi) {
    pugi::xml_attribute at = n.attribute(a);
    if (!at) throw Bad{where(n) + "@" + a + ": missing"};
    return static_cast<int>(integer(at.value(), where(n) + "@" + a, 0, hi));
}

// Builds one configuration from an ActorData element. Unknown children and attributes are refused
// before any value is read; the three attributes are required, while the four child lists may be
// absent and then stay empty.
ActorData actor(pugi::xml_node n) {
    onlyElements(n, {"Citizens", "Children", "Position_x003A_", "Trabalhador_x003A_"});
    // Runs ahead of attribute() so that a misspelt name is reported as unknown, not as the correct
    // one missing.
    for (pugi::xml_attribute a : n.attributes()) {
        const std::string k = a.name();
        if (k != "Quantos_x003A_" && k != "AnchorRadius_x003A_" && k != "AnchorHeight_x003A_")
            throw Bad{where(n) + "@" + k + ": unknown attribute"};
    }
    ActorData d;
    d.quantidade = attribute(n, "Quantos_x003A_", XMLLoader::kMaxCount);
    d.anchorRadius = attribute(n, "AnchorRadius_x003A_", XMLLoader::kMaxCount);
    d.anchorHeight = attribute(n, "AnchorHeight_x003A_", XMLLoader::kMaxCount);
    // items() returns existing elements, so name() cannot give nullopt here and the dereference
    // holds.
    for (pugi::xml_node c : items(only(n, "Citizens", false), "Adultos_x003A_"))
        d.adults.push_back(*name(c));
    for (pugi::xml_node c : items(only(n, "Children", false), "Criancas_x003A_"))
        d.children.push_back(*name(c));
    for (pugi::xml_node c : items(only(n, "Position_x003A_", false), "Anchors_x003A_"))
        d.anchors.push_back(vec3(c));
    // Running total over this ActorData. The limit on a single count is not enough: two workers of
    // 60000 each pass it, but the second brings the total to 120000 and is refused.
    long long workers = 0;
    for (pugi::xml_node c : items(only(n, "Trabalhador_x003A_", false), "Workers_x003A_")) {
        onlyElements(c, {"tipo", "count", "nome", "posicao", "raioAtracao", "animacao", "delivery",
                         "freedom", "animacao2"});
        TrabalhadorData w;
        // loadData() casts this number to Profession::ProfessionType without a check of its own,
        // so the range 0..1 has to be enforced here.
        w.tipo = static_cast<int>(
            integer(only(c, "tipo", true).child_value(), where(c) + "/tipo", 0, 1));
        w.count = static_cast<int>(integer(only(c, "count", true).child_value(),
                                           where(c) + "/count", 0, XMLLoader::kMaxCount));
        workers += w.count;
        if (workers > XMLLoader::kMaxCount)
            throw Bad{where(c) + "/count: more than " + std::to_string(XMLLoader::kMaxCount) +
                      " workers in all"};
        // The model and the two animations are optional and keep their absence as nullopt; the
        // other fields of a worker must be present.
        w.nome = name(only(c, "nome", false));
        w.posicao = vec3(only(c, "posicao", true));
        w.raioAtracao = real(only(c, "raioAtracao", true).child_value(), where(c) + "/raioAtracao");
        w.animacao = name(only(c, "animacao", false));
        w.delivery = vec3(only(c, "delivery", true));
        w.freedom = real(only(c, "freedom", true).child_value(), where(c) + "/freedom");
        w.animacao2 = name(only(c, "animacao2", false));
        d.worker.push_back(std::move(w));
    }
    return d;
}

// Gives a position from the file an object in the current scene, because the factory refers to
// anchors and keys as objects, not as coordinates. It needs a current engine.
wf::GameObject& marker(const std::string& name, wf::Vec3 p) {
    wf::GameObject& o = wf::Engine::current().scene().createObject(name);
    o.transform().setPosition(p);
    return o;
}

// The file holds the name without its folder: "walk" is looked up as "Hamletry/Clips/walk". No
// name, an empty name and an unknown clip all give null, without a log line.
std::shared_ptr<wf::AnimationClip> clip(const std::optional<std::string>& name) {
    if (!name || name->empty()) return nullptr;
    wf::Resources& r = wf::Engine::current().resources();
    const std::string path = "Hamletry/Clips/" + *name;
    return r.exists<wf::AnimationClip>(path) ? r.load<wf::AnimationClip>(path) : nullptr;
}

// Unlike clip(), takes the name as the complete resource path. An unknown name gives null, and the
// caller decides whether that deserves a warning.
std::shared_ptr<wf::Template> prefab(const std::string& name) {
    wf::Resources& r = wf::Engine::current().resources();
    return r.exists<wf::Template>(name) ? r.load<wf::Template>(name) : nullptr;
}

}  // namespace

std::optional<populationDB> XMLLoader::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    // pugixml hands out names and values as C strings, so a NUL inside one would cut it short for
    // the helpers above.
    if (text.find('\0') != std::string_view::npos) {
        error = "holds a NUL byte";
        return std::nullopt;
    }
    // Owns the tree. The nodes used below are mere handles into it, so whatever outlives this call
    // has to be copied out, as actor() does with strings and numbers.
    pugi::xml_document doc;
    // DOCTYPE is kept as a node so that it can be refused: the file needs no entities.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r) {
        error = std::string("not well-formed XML (") + r.description() + " at byte " +
                std::to_string(r.offset) + ")";
        return std::nullopt;
    }
    try {
        for (pugi::xml_node c : doc.children())
            if (c.type() == pugi::node_doctype) throw Bad{"a DOCTYPE is not allowed"};
        pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "populationDB") != 0)
            throw Bad{"the root element is '" + std::string(root.name()) + "', not 'populationDB'"};
        onlyElements(root, {"Population"});
        populationDB db;
        // A root without Population gives an empty but valid database; readFile() is what turns
        // that into a warning. Attributes of the root are not checked, so the namespace
        // declarations written by XMLSaver pass.
        for (pugi::xml_node a : items(only(root, "Population", false), "ActorData"))
            db.list.push_back(actor(a));
        return db;
    } catch (const Bad& b) {
        error = b.what;
        return std::nullopt;
    }
}

bool XMLLoader::readFile(const std::filesystem::path& file, const std::string& label) {
    // Dropped first, so that a failed read cannot leave the previous population behind for
    // loadData() to apply again.
    popDBFile.reset();
    std::error_code ec;
    // With ec passed in, a file system error counts as false instead of throwing. A directory of
    // that name is treated as missing too.
    if (!std::filesystem::is_regular_file(file, ec)) {
        wf::Log::warning("Population file '" + label +
                         "' is missing: the scene's own configuration is kept");
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        wf::Log::error("Population file '" + label + "' refused: larger than " +
                       std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // The bytes of the UTF-8 byte-order mark are in the set, so a file with just that mark and
    // blank lines gets this warning and not an XML error.
    if (text.find_first_not_of(" \t\r\n\xEF\xBB\xBF") == std::string::npos) {
        wf::Log::warning("Population file '" + label +
                         "' is empty: the scene's own configuration is kept");
        return false;
    }
    std::string error;
    popDBFile = parse(text, error);
    if (!popDBFile) {
        wf::Log::error("Population file '" + label + "' refused: " + error);
        return false;
    }
    if (popDBFile->list.empty()) {
        wf::Log::warning("Population file '" + label +
                         "' holds no population: the scene's own configuration is kept");
        return false;
    }
    return true;
}

bool XMLLoader::readFile() {
    wf::Resources& r = wf::Engine::current().resources();
    return readFile(r.root() / (std::string(kResource) + ".xml"), kResource);
}

void XMLLoader::LoadItems() {
    if (readFile()) loadData();
}

bool XMLLoader::LoadItems(const std::filesystem::path& file) {
    if (!readFile(file, file.string())) return false;
    loadData();
    return true;
}

void XMLLoader::loadData() {
    // Covers a call without a successful read, and also a database that parsed but holds no
    // entries.
    if (!popDBFile || popDBFile->list.empty()) return;
    // With several entries the quantity, radius and anchors of the last one stand, since they are
    // replaced on each pass; templates, keys and workers are appended.
    for (const ActorData& a : popDBFile->list) {
        CitizenFactory::quantity_Production = a.quantidade;
        wf::Log::info("LoadXML: quantity citizens " + std::to_string(a.quantidade));
        CitizenFactory::anchorRadius_Production = static_cast<float>(a.anchorRadius);
        wf::Log::info("LoadXML: anchorRadius " + std::to_string(a.anchorRadius));
        CitizenFactory::anchors_Production.clear();
        for (size_t k = 0; k < a.anchors.size(); ++k)
            CitizenFactory::anchors_Production.emplace_back(
                &marker("WalkerAnchor" + std::to_string(k), a.anchors[k]));
        wf::Log::info("LoadXML:Carregou anchors " + std::to_string(a.anchors.size()));
        // Unknown templates are skipped with a warning, so the factory's list can be shorter than
        // the file's.
        auto templates = [](const std::vector<std::string>& names,
                            std::vector<std::shared_ptr<wf::Template>>& into) {
            for (const std::string& n : names) {
                if (auto t = prefab(n))
                    into.push_back(t);
                else
                    wf::Log::warning("LoadXML: objecto de recurso nao encontrado: " + n);
            }
        };
        templates(a.adults, CitizenFactory::listaTemplates_Adults_Production);
        templates(a.children, CitizenFactory::listaTemplates_Children_Production);
        wf::Log::info("LoadXML:Carregou templates Adult Citizens " +
                      std::to_string(CitizenFactory::listaTemplates_Adults_Production.size()));
        wf::Log::info("LoadXML:Carregou templates Children " +
                      std::to_string(CitizenFactory::listaTemplates_Children_Production.size()));
        for (size_t j = 0; j < a.worker.size(); ++j) {
            const TrabalhadorData& w = a.worker[j];
            ClassWorkerProducao def;
            def.tipo = static_cast<Profession::ProfessionType>(w.tipo);
            def.count = w.count;
            def.boneco = w.nome ? prefab(*w.nome) : nullptr;
            // A worker adds two keys in a row, first its start and then its delivery point, and
            // def refers to the same two objects.
            wf::GameObject& base = marker("KeyAnchor" + std::to_string(j), w.posicao);
            CitizenFactory::keys_Production.emplace_back(&base);
            def.posicaoInicial = &base;
            def.animacaoInicial = clip(w.animacao);
            def.animacao2 = clip(w.animacao2);
            wf::GameObject& delivery = marker("KeyAnchor" + std::to_string(j), w.delivery);
            CitizenFactory::keys_Production.emplace_back(&delivery);
            def.posicaoDelivery = &delivery;
            def.raioAtracao = w.raioAtracao;
            def.freedom = w.freedom;
            CitizenFactory::listaDefinicaoWorkers.push_back(std::move(def));
        }
        wf::Log::info("LoadXML:Carregou workers ");
    }
}

}  // namespace Crowd
