/*
 * Gathers CitizenFactory's production settings into popDBFile and writes them as XML in the form
 * XMLLoader reads. loadDataFromCitizenFactoryData() has to run before writeFile(), which otherwise
 * writes whatever popDBFile holds, at first an empty list; SaveItems() keeps that order. Element
 * and attribute names must match those in XMLLoader.cpp exactly, as the loader refuses unknown
 * ones.
 */
#include "crowd/population/XMLSaver.h"

#include <charconv>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "crowd/population/CitizenFactory.h"
#include "platform/application/Application.h"
#include "platform/base/Log.h"
#include "platform/base/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"

namespace Crowd {
namespace {

std::string shortest(float v) {
    return wf::shortestText(v);
}

// Appends, so the order of calls is the order in the file. The value goes in raw; pugixml escapes
// characters such as & and < when it saves.
void text(pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
}

void vec(pugi::xml_node parent, const char* name, wf::Vec3 v) {
    pugi::xml_node n = parent.append_child(name);
    text(n, "x", shortest(v.x));
    text(n, "y", shortest(v.y));
    text(n, "z", shortest(v.z));
}

// Prefers the resource path because the loader's prefab() looks templates up by it. The plain name
// is the fallback when there is no engine or the path is empty.
std::string resourceName(const wf::Template& t) {
    std::string path;
    if (wf::Engine* e = wf::Engine::currentOrNull()) path = e->resources().pathOf(&t);
    return path.empty() ? t.name : path;
}

}  // namespace

std::filesystem::path XMLSaver::defaultFile() {
    // Desktop builds have one data folder; a phone build would use its persistent folder.
    return wf::Application::dataPath() / "Resources/Hamletry/population.xml";
}

void XMLSaver::SaveItems() {
    wf::Engine* e = wf::Engine::currentOrNull();
    // Leaves both popDBFile and the file on disk untouched in this case, without a log line.
    if (!e || !e->scene().find("Hamletry")) return;
    loadDataFromCitizenFactoryData();
    writeFile();
}

void XMLSaver::loadDataFromCitizenFactoryData() {
    // Starting afresh keeps repeated saves from piling up entries; the result holds exactly one
    // ActorData.
    popDBFile = populationDB{};
    ActorData a;
    a.quantidade = CitizenFactory::quantity_Production;
    for (auto& t : CitizenFactory::listaTemplates_Adults_Production) {
        // Empty slots are logged and left out, here and in the two loops below, so a saved list
        // can be shorter than the factory's.
        if (!t) {
            wf::Log::error("There is no associated 3d model (citizen)!");
            continue;
        }
        a.adults.push_back(resourceName(*t));
    }
    for (auto& t : CitizenFactory::listaTemplates_Children_Production) {
        if (!t) {
            wf::Log::error("There is no associated 3d model (children)!");
            continue;
        }
        a.children.push_back(resourceName(*t));
    }
    for (auto& anchor : CitizenFactory::anchors_Production) {
        if (!anchor) {
            wf::Log::error("There is no anchors (anchor)!");
            continue;
        }
        a.anchors.push_back(anchor->transform().position());
    }
    // The file stores whole numbers, which is what the loader's attribute() accepts. The cast cuts
    // off the fraction: 2.9 is saved as 2.
    a.anchorRadius = static_cast<int>(CitizenFactory::anchorRadius_Production);
    a.anchorHeight = static_cast<int>(CitizenFactory::anchorHeight_Production);
    for (const ClassWorkerProducao& w : CitizenFactory::listaDefinicaoWorkers) {
        TrabalhadorData d;
        d.tipo = static_cast<int>(w.tipo);
        d.count = w.count;
        if (w.boneco) d.nome = resourceName(*w.boneco);
        // The loader requires posicao and delivery, so a missing object is written as the zero
        // vector and not left out.
        d.posicao = w.posicaoInicial ? w.posicaoInicial->transform().position() : wf::Vec3{};
        d.raioAtracao = w.raioAtracao;
        if (w.animacaoInicial) d.animacao = w.animacaoInicial->name;
        d.delivery = w.posicaoDelivery ? w.posicaoDelivery->transform().position() : wf::Vec3{};
        d.freedom = w.freedom;
        if (w.animacao2) d.animacao2 = w.animacao2->name;
        a.worker.push_back(std::move(d));
    }
    popDBFile.list.push_back(std::move(a));
}

// Builds the tree in memory and returns it as text without touching the disk. Lists get their
// container element even when empty, which the loader reads the same as an absent one.
std::string XMLSaver::serialize(const populationDB& db) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("populationDB");
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    pugi::xml_node population = root.append_child("Population");
    for (const ActorData& a : db.list) {
        pugi::xml_node n = population.append_child("ActorData");
        n.append_attribute("Quantos_x003A_") = a.quantidade;
        n.append_attribute("AnchorRadius_x003A_") = a.anchorRadius;
        n.append_attribute("AnchorHeight_x003A_") = a.anchorHeight;
        pugi::xml_node citizens = n.append_child("Citizens");
        for (auto& s : a.adults) text(citizens, "Adultos_x003A_", s);
        pugi::xml_node children = n.append_child("Children");
        for (auto& s : a.children) text(children, "Criancas_x003A_", s);
        pugi::xml_node anchors = n.append_child("Position_x003A_");
        for (auto& p : a.anchors) vec(anchors, "Anchors_x003A_", p);
        pugi::xml_node workers = n.append_child("Trabalhador_x003A_");
        for (const TrabalhadorData& w : a.worker) {
            pugi::xml_node wn = workers.append_child("Workers_x003A_");
            text(wn, "tipo", std::to_string(w.tipo));
            text(wn, "count", std::to_string(w.count));
            // Optional names are written only when set, so that absence survives a round trip as
            // nullopt.
            if (w.nome) text(wn, "nome", *w.nome);
            vec(wn, "posicao", w.posicao);
            text(wn, "raioAtracao", shortest(w.raioAtracao));
            if (w.animacao) text(wn, "animacao", *w.animacao);
            vec(wn, "delivery", w.delivery);
            text(wn, "freedom", shortest(w.freedom));
            if (w.animacao2) text(wn, "animacao2", *w.animacao2);
        }
    }
    std::ostringstream out;
    // pugixml's own declaration is switched off because the one added below would otherwise be a
    // second.
    doc.save(out, "  ", pugi::format_default | pugi::format_write_bom | pugi::format_no_declaration,
             pugi::encoding_utf8);
    std::string body = out.str();
    // The declaration first, after the byte-order mark.
    const std::string bom = "\xEF\xBB\xBF";
    // True when the text starts with the mark. It is removed here and put back in front of the
    // declaration; left in place, it would end up behind it.
    if (body.rfind(bom, 0) == 0) body.erase(0, bom.size());
    return bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body;
}

void XMLSaver::writeFile() {
    writeFile(defaultFile());
}

// Writes a temporary file first and renames it over the target, so a failure while writing throws
// with the old file still intact.
void XMLSaver::writeFile(const std::filesystem::path& file) const {
    std::error_code ec;
    // The result is not examined here: if the folder could not be made, opening the file below
    // fails and throws.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Sits beside the target, as in population.xml.tmp, so the rename stays within one folder.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + file.string());
        out << serialize(popDBFile);
        // Pushes buffered data out so that a late write error shows in the test below. The
        // enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    // Replace the old file only once the new one is complete.
    std::filesystem::rename(tmp, file, ec);
    // rename() has overwritten ec by now, so this tests the rename alone.
    if (ec) throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
}

}  // namespace Crowd
