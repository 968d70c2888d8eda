/*
 * Takes a population configuration from memory to XML text and back, and checks what loading does
 * to the static settings of CitizenFactory. One sample record feeds most tests: it is written and
 * parsed again, put straight into a loader, or spoilt in one place to see which problem is
 * reported. parse hands its problem back in a string, while LoadItems returns false, logs, and
 * must leave the factory as it was. Since those settings are static, each test sets the ones it
 * compares before it loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/XMLLoader.h"
#include "crowd/population/XMLSaver.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"

namespace {
using Crowd::CitizenFactory;

class PopulationFileTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so standing first makes the guard go
    // last. Swapping the two would end it while the engine still lives.
    wf::test::ProcessGuard guard;  // the factory's lists and settings, after the engine
    wf::Engine engine;
};

// Fills one record with values that are easy to find again in the text. animacao2 stays unset to
// show how an absent name is written, and 0.1f has no exact binary form, so the round trip also
// tests how floats are printed.
Crowd::populationDB sample() {
    Crowd::ActorData a;
    a.quantidade = 40;
    a.adults = {"Prefabs/Citizen"};
    a.children = {"Prefabs/Child"};
    a.anchors = {{1.5f, 0, -2}, {0.1f, 0, 30}};
    a.anchorRadius = 7;
    a.anchorHeight = 2;
    Crowd::TrabalhadorData w;
    w.tipo = 1;
    w.count = 3;
    w.nome = "Prefabs/Worker";
    w.posicao = {-44, 0, -44};
    w.raioAtracao = 4.25f;
    w.animacao = "Mine";
    w.delivery = {7, 0, -6};
    w.freedom = 2;
    a.worker = {w};
    Crowd::populationDB db;
    db.list = {a};
    return db;
}

TEST_F(PopulationFileTest, WritesTheDeclaredNamesAndReadsItselfBack) {
    // rfind from position 0 can match only at the very start, so this demands that the byte order
    // mark and the XML declaration come before anything else.
    const std::string text = Crowd::XMLSaver::serialize(sample());
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    for (const char* part :
         {"<populationDB xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
          "<Population>",
          "<ActorData Quantos_x003A_=\"40\" AnchorRadius_x003A_=\"7\" "
          "AnchorHeight_x003A_=\"2\">",
          "<Citizens>", "<Adultos_x003A_>Prefabs/Citizen</Adultos_x003A_>", "<Children>",
          "<Criancas_x003A_>Prefabs/Child</Criancas_x003A_>", "<Position_x003A_>",
          "<Anchors_x003A_>", "<x>1.5</x>", "<z>30</z>", "<Trabalhador_x003A_>", "<Workers_x003A_>",
          "<tipo>1</tipo>", "<raioAtracao>4.25</raioAtracao>", "<animacao>Mine</animacao>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // An absent name is no element.
    EXPECT_EQ(text.find("animacao2"), std::string::npos);
    // Wrapping elements in declaration order.
    EXPECT_LT(text.find("<Citizens>"), text.find("<Children>"));
    EXPECT_LT(text.find("<Children>"), text.find("<Position_x003A_>"));
    EXPECT_LT(text.find("<Position_x003A_>"), text.find("<Trabalhador_x003A_>"));

    std::string error;
    auto back = Crowd::XMLLoader::parse(text, error);
    ASSERT_TRUE(back) << error;
    // Compares the two texts, not the two structures: a value that the reader dropped or rounded
    // would come out differently the second time.
    EXPECT_EQ(Crowd::XMLSaver::serialize(*back), text);
}

TEST_F(PopulationFileTest, SavesTheRadiusTruncatedAndLoadingExtendsTemplatesButReplacesAnchors) {
    // 7.9 tells truncation from rounding: the saver must give 7, where rounding would give 8.
    CitizenFactory::anchorRadius_Production = 7.9f;
    CitizenFactory::anchorHeight_Production = 3.0f;
    CitizenFactory::quantity_Production = 12;
    auto citizen = engine.resources().load<wf::Template>("Prefabs/Citizen");
    ASSERT_TRUE(citizen);
    CitizenFactory::listaTemplates_Adults_Production = {citizen};
    // This anchor must be gone after loading. Had it been kept beside the two of the sample, the
    // list would hold three.
    auto& old = engine.scene().createObject("old anchor");
    CitizenFactory::anchors_Production = {&old};
    Crowd::XMLSaver saver;
    saver.loadDataFromCitizenFactoryData();
    ASSERT_EQ(saver.popDBFile.list.size(), 1u);
    EXPECT_EQ(saver.popDBFile.list[0].anchorRadius, 7);
    EXPECT_EQ(saver.popDBFile.list[0].adults, std::vector<std::string>{"Prefabs/Citizen"});

    Crowd::XMLLoader loader;
    // Handing the record over directly leaves files and parsing out, so only the step from record
    // to factory is tested.
    loader.popDBFile = sample();
    loader.loadData();
    EXPECT_EQ(CitizenFactory::quantity_Production, 40);
    EXPECT_EQ(CitizenFactory::anchorRadius_Production, 7.0f);
    EXPECT_EQ(CitizenFactory::anchorHeight_Production, 3.0f);  // carried, not applied
    ASSERT_EQ(CitizenFactory::anchors_Production.size(), 2u);
    EXPECT_EQ(CitizenFactory::anchors_Production[1]->name(), "WalkerAnchor1");
    // One template set above plus one from the sample. Both are Prefabs/Citizen, so a repeated
    // name is added again and not merged.
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 2u);
    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 1u);
    const auto& def = CitizenFactory::listaDefinicaoWorkers[0];
    // Start and delivery objects are numbered separately, by worker from 0, so the first worker's
    // two places share one name.
    EXPECT_EQ(def.posicaoInicial->name(), "KeyAnchor0");
    EXPECT_EQ(def.posicaoDelivery->name(), "KeyAnchor0");
    ASSERT_TRUE(def.animacaoInicial);
    EXPECT_EQ(def.animacaoInicial->name, "Mine");
    EXPECT_FALSE(def.animacao2);
}

TEST_F(PopulationFileTest, RefusesBadFilesWithTheProblemAndKeepsTheConfiguration) {
    const std::string ok = Crowd::XMLSaver::serialize(sample());
    // Works on a copy and changes the first match only. If the wanted text does not occur, replace
    // throws out_of_range, so a change in the written format cannot turn a case silently into a
    // good file.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = ok;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each text goes with a fragment that its error must contain. 99999999999 does not fit a
    // 32-bit int, yet it must be reported as out of range and not as malformed. The last text is
    // one byte over the limit and holds nothing but spaces, so the size has to be reported ahead
    // of the missing XML.
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"<populationDB><Population>", "not well-formed"},
        {edit("Quantos_x003A_=\"40\"", "Quantos_x003A_=\"forty\""), "not an integer"},
        {edit("Quantos_x003A_=\"40\"", "Quantos_x003A_=\"-3\""), "outside"},
        {edit("Quantos_x003A_=\"40\"", "Quantos_x003A_=\"99999999999\""), "outside"},
        {edit("Quantos_x003A_=\"40\" ", ""), "Quantos_x003A_: missing"},
        {edit("<count>3</count>", "<count>2000000</count>"), "outside"},
        {edit("<tipo>1</tipo>", "<tipo>7</tipo>"), "outside"},
        {edit("<x>1.5</x>", "<x>nan</x>"), "not a finite number"},
        {edit("<x>1.5</x>", ""), "x: missing"},
        {edit("<Population>", "<Population><Extra/>"), "unknown element"},
        {"<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaa\">]><populationDB/>", "DOCTYPE"},
        {"<other/>", "root element"},
        {std::string(Crowd::XMLLoader::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Crowd::XMLLoader::parse(c.text, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }

    // Through the file: one error naming the file, and the factory as it was.
    wf::test::TempDir dir;
    const auto file = dir.path() / "population.xml";
    // Case 2 is the quantity of -3, well-formed but out of range. The temporary stream closes at
    // the end of the statement, so the file is complete before it is loaded.
    std::ofstream(file) << cases[2].text;
    CitizenFactory::quantity_Production = 17;
    wf::LogCapture log;
    Crowd::XMLLoader loader;
    EXPECT_FALSE(loader.LoadItems(file));
    EXPECT_EQ(CitizenFactory::quantity_Production, 17);
    EXPECT_EQ(log.countLevel(wf::LogLevel::Error), 1);
    // Stops here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find(file.string()), std::string::npos);
}

TEST_F(PopulationFileTest, AnEmptyOrMissingFileKeepsTheScenesConfigurationWithOneLine) {
    wf::test::TempDir dir;
    // Three ways to have no configuration: a file with only a byte order mark and a newline, a
    // valid document without any ActorData, and a name that is never created.
    std::ofstream(dir.path() / "empty.xml") << "\xEF\xBB\xBF\n";
    std::ofstream(dir.path() / "none.xml")
        << "<populationDB><Population></Population></populationDB>";
    CitizenFactory::quantity_Production = 17;
    for (const char* name : {"empty.xml", "none.xml", "missing.xml"}) {
        // A new capture for each file, so that the count of one line starts from nothing every
        // time.
        wf::LogCapture log;
        Crowd::XMLLoader loader;
        EXPECT_FALSE(loader.LoadItems(dir.path() / name));
        EXPECT_EQ(log.lines().size(), 1u) << name;
        EXPECT_EQ(CitizenFactory::quantity_Production, 17);
    }
}

TEST_F(PopulationFileTest, ThePackagedFileReadsAndMatchesTheTownScene) {
    Crowd::XMLLoader loader;
    ASSERT_TRUE(loader.readFile());
    // at(0) throws on an empty list. The numbers below are those of the packaged file and have to
    // change together with it.
    const auto& a = loader.popDBFile->list.at(0);
    EXPECT_EQ(a.quantidade, 100);
    EXPECT_EQ(a.anchors.size(), 8u);
    EXPECT_EQ(a.worker.size(), 2u);
}

}  // namespace
