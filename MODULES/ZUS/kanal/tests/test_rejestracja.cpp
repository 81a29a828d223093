// The registration of the channel: XML names and namespaces of the types,
// the member renames, the list item names, every enumeration literal with
// its ordinal and the SOAP action of each operation.
#include "zus_2021.h"
#include "zus_2021_rejestracja.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace qel::zus;

TEST(ZusRejestracja, PortTypeEntry)
{
    EXPECT_STREQ(kPortType, "zla_PortType");
    EXPECT_STREQ(kDomyslnaAkcjaSoap, "zus_channel_zla_Binder_%operationName%");
    EXPECT_TRUE(kStylDokumentowy);
    EXPECT_TRUE(kUzycieLiteralne);
    EXPECT_FALSE(kSoap12);
    const ZusKanalUstawienia defaults;
    EXPECT_EQ(defaults.Namespace(), "http://zus.pl/b2b/zus/channel/dozodorowe");
    EXPECT_EQ(defaults.Adres(), "https://pue.zus.pl:8001/ws/zus.channel.dozodoroweV3:zla");
    EXPECT_EQ(defaults.ConnectTimeoutMs, 60000);
    EXPECT_EQ(defaults.TimeoutMs, 60000);
}

TEST(ZusRejestracja, OperationsInSlotOrderAndTheirActions)
{
    const auto ops = OperacjePortu();
    ASSERT_EQ(ops.size(), 46u);
    EXPECT_STREQ(ops[0], "notyfikujAnulowanieZla");
    EXPECT_STREQ(ops[18], "pobierzOswiadczenie");
    EXPECT_STREQ(ops[19], "pobierzSeriaNumerZla");
    EXPECT_STREQ(ops[40], "usunSesje");
    EXPECT_STREQ(ops[42], "wyslijDokumenty");
    EXPECT_STREQ(ops[45], "sprawdzProfilRehabilitacji");
    const ZusKanalUstawienia settings;
    std::set<std::string> unique;
    for (const char* op : ops) {
        EXPECT_EQ(settings.Akcja(op), std::string("zus_channel_zla_Binder_") + op) << op;
        unique.insert(op);
    }
    EXPECT_EQ(unique.size(), 46u);
}

TEST(ZusRejestracja, TypesXmlNamesAndNamespaces)
{
    struct Case {
        const char* typ;
        const char* xml;
        PrzestrzenTypu ns;
        bool literal;
    };
    const std::vector<Case> cases = {
        {"pobierzSeriaNumerZla2", "pobierzSeriaNumerZla", PrzestrzenTypu::Kanal, true},
        {"pobierzSeriaNumerZla", "pobierzSeriaNumerZla", PrzestrzenTypu::Kanal, false},
        {"pobierzSeriaNumerZlaResponse2", "pobierzSeriaNumerZlaResponse", PrzestrzenTypu::Kanal, true},
        {"pobierzSeriaNumerZlaResponse", "pobierzSeriaNumerZlaResponse", PrzestrzenTypu::Kanal, false},
        {"wyslijDokumenty2", "wyslijDokumenty", PrzestrzenTypu::Kanal, true},
        {"docTypeRef_Rezultat", "docTypeRef_Rezultat", PrzestrzenTypu::Kanal, false},
        {"docTypeRef_Rezultat2", "docTypeRef_Rezultat2", PrzestrzenTypu::Kanal, false},
        {"Pesel2", "Pesel", PrzestrzenTypu::Kanal, false},
        {"Pesel22", "Pesel2", PrzestrzenTypu::Kanal, false},
        {"KEDU2", "KEDU2", PrzestrzenTypu::Kanal, false},
        {"UPP2", "UPP2", PrzestrzenTypu::Kanal, false},
        {"Array_Of_string", "Array_Of_string", PrzestrzenTypu::XmlSchema, false},
        {"docTypeRef_ListaDokumentow", "docTypeRef_ListaDokumentow", PrzestrzenTypu::Kanal, false},
        {"RezultatWalidacjiEnumeracja", "RezultatWalidacjiEnumeracja", PrzestrzenTypu::Kanal, false},
    };
    for (const Case& c : cases) {
        const WpisTypu* t = Typ(c.typ);
        ASSERT_NE(t, nullptr) << c.typ;
        EXPECT_STREQ(t->NazwaXml, c.xml) << c.typ;
        EXPECT_EQ(t->Przestrzen, c.ns) << c.typ;
        EXPECT_EQ(t->ParametrLiteralny, c.literal) << c.typ;
    }
    // Every type but Array_Of_string is in the channel namespace; the only
    // XML names other than the program name are the two Pesel types and the
    // element classes and carriers of the operations.
    int outside = 0, carriers = 0;
    std::set<std::string> names;
    for (const WpisTypu& t : Typy()) {
        EXPECT_TRUE(names.insert(t.Typ).second) << "twice: " << t.Typ;
        if (t.Przestrzen == PrzestrzenTypu::XmlSchema) {
            ++outside;
            EXPECT_STREQ(t.Typ, "Array_Of_string");
        }
        if (t.ParametrLiteralny)
            ++carriers;
        const std::string typ = t.Typ, xml = t.NazwaXml;
        if (typ != xml && typ != "Pesel2" && typ != "Pesel22") {
            EXPECT_TRUE(t.ParametrLiteralny && typ == xml + "2") << typ;
        }
    }
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(carriers, 38);   // request and response carriers of the 19 operations
}

TEST(ZusRejestracja, RenamesAndListItems)
{
    EXPECT_STREQ(NazwaXmlPola("pobierzSeriaNumerZla2", "in_"), "in");
    EXPECT_STREQ(NazwaXmlPola("pobierzSeriaNumerZlaResponse2", "out_"), "out");
    EXPECT_STREQ(NazwaXmlPola("wyslijDokumenty2", "IdSesji"), "IdSesji");
    EXPECT_STREQ(ElementListy("walidujDokumenty2", "ListaDokumentow"), "Dokument");
    EXPECT_EQ(ElementListy("wyslijDokumenty2", "Dokument"), nullptr);   // inline, as the published description has it
    EXPECT_EQ(ElementListy("notyfikujAnulowanieZlaResponse2", "PlatnikStatusWysylki"), nullptr);
}

TEST(ZusRejestracja, EveryLiteralAndOrdinal)
{
    struct Case {
        const char* enumeracja;
        std::vector<std::string> literals;
    };
    const std::vector<Case> cases = {
        {"KodChorobyEnumeracja", {"StatystycznyKodChoroby", "NazwaChoroby"}},
        {"KodyPokrewienstwaEnumeracja", {"1", "2", "3"}},
        {"OperatorEnum",
         {"equalTo", "isNotEmpty", "lessThan", "lessThanOrEqualTo", "largerThan", "largerThanOrEqualTo", "contains",
          "startsWith", "isEmpty"}},
        {"OperatorAndOrEnum", {"AND", "OR"}},
        {"SortowanieEnumeracja", {"ASC", "DESC"}},
        {"ZaswiadczenieLekarskiePueKolumnyEnumeracja",
         {"IdentyfikatorUbezpieczonego", "TypIdentyfikatoraUbezpieczonego", "ImieUbezpieczonego",
          "NazwiskoUbezpieczonego", "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu",
          "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej", "IdentyfikatorPlatnika", "TypIdentyfikatoraPlatnika",
          "StatystycznyNumerChoroby", "NpwzLekarza", "ImieLekarza", "NazwiskoLekarza", "Status", "DataWystawieniaZla",
          "SeriaNumerZla", "PobytWSzpitaluOd", "PobytWSzpitaluDo"}},
        {"ZaswiadczenieLekarskieKsiKolumnyEnumeracja",
         {"SeriaZla", "NumerZla", "PeselUbezpieczonego", "NumerDokumentuUbezpieczonego", "ImieUbezpieczonego",
          "NazwiskoUbezpieczonego", "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu",
          "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej", "StatystycznyNumerChoroby", "ImieLekarza",
          "NazwiskoLekarza", "IdentyfikatorLekarza", "DataWystawieniaZla", "Status", "IdentyfikatorPlatnika",
          "TypIdentyfikatoraPlatnika", "PobytWSzpitaluOd", "PobytWSzpitaluDo"}},
        {"RodzajBleduWalidacjiEnumeracja", {"OSTRZEZENIE", "BLAD"}},
        {"RezultatWalidacjiEnumeracja", {"POZYTYWNY", "NEGATYWNY", "OSTRZEZENIE"}},
        {"RodzajDokumentuEnumeracja", {"ZLA", "KOPIA_ZLA", "AZLA", "UZLA"}},
        {"KontekstDostepu", {"WystawienieZla", "WyszukanieZla", "SzczegolyAnulowanie", "SzczegolyNowe", "SzczegolyPlatnik"}},
        {"RodzajWnioskuEnumeracja", {"FZLA", "PR_4"}},
        {"TrybWystawianiaEnumeracja", {"Biezacy", "Alternatywny"}},
        {"MetodaUwierzytelnienia", {"certyfikat", "ePuap"}},
        {"DrukZlaKolumnyEnumeracja", {"Status", "SeriaNumer"}},
        {"StatusDrukuEnumeracja",
         {"UNIEWAZNIONY", "WYDRUKOWANY", "ZWERYFIKOWANY", "WYKORZYSTANY", "ROBOCZY", "ANULOWANY", "WYSLANY"}},
        {"TypIdUbezpieczonegoEnumeracja", {"PESEL", "SeriaNumerPaszportu"}},
    };
    ASSERT_EQ(Enumeracje().size(), cases.size());
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.literals.size(); ++i) {
            ASSERT_NE(LiteralXml(c.enumeracja, i), nullptr) << c.enumeracja << " " << i;
            EXPECT_EQ(LiteralXml(c.enumeracja, i), c.literals[i]) << c.enumeracja << " " << i;
            EXPECT_EQ(OrdinalLiteralu(c.enumeracja, c.literals[i]), static_cast<int>(i)) << c.enumeracja;
        }
        EXPECT_EQ(LiteralXml(c.enumeracja, c.literals.size()), nullptr) << c.enumeracja;
    }
    // The program's names that differ from the wire are not literals.
    EXPECT_EQ(OrdinalLiteralu("KodyPokrewienstwaEnumeracja", "_3"), -1);
    EXPECT_EQ(OrdinalLiteralu("OperatorAndOrEnum", "OR_"), -1);
    EXPECT_EQ(OrdinalLiteralu("RezultatWalidacjiEnumeracja", "pozytywny"), -1);
    // The positions the module code relies on.
    EXPECT_EQ(static_cast<int>(RodzajDokumentuEnumeracja::AZLA), 2);
    EXPECT_EQ(static_cast<int>(MetodaUwierzytelnienia::ePuap), 1);
    EXPECT_EQ(static_cast<int>(TrybWystawianiaEnumeracja::Alternatywny), 1);
    EXPECT_EQ(static_cast<int>(KodyPokrewienstwaEnumeracja::_3), OrdinalLiteralu("KodyPokrewienstwaEnumeracja", "3"));
}

TEST(ZusRejestracja, SettingsFromProgramVariables)
{
    qel::TQelParamList vars;
    vars.WriteAsString("ZUS", "Host", "kanal.example.pl");
    vars.WriteAsString("ZUS", "Port", "9443");
    vars.WriteAsString("ZUS", "Kanal", "gabinety");
    vars.WriteAsString("ZUS", "LimitWymianyMs", "1500");
    const ZusKanalUstawienia s = ReadZusKanalUstawienia(vars);
    EXPECT_EQ(s.Adres(), "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla");
    EXPECT_EQ(s.Namespace(), "http://zus.pl/b2b/zus/channel/gabinety");
    EXPECT_EQ(s.Akcja("usunSesje"), "zus_channel_zla_Binder_usunSesje");
    EXPECT_EQ(s.TimeoutMs, 1500);
    EXPECT_EQ(s.ConnectTimeoutMs, 60000);
    qel::TQelParamList ini;
    ini.WriteAsString("PROGRAM", "KATALOGZUS", " /var/zus ");
    EXPECT_EQ(KatalogZus(ini), "/var/zus");
    EXPECT_EQ(KatalogZus(qel::TQelParamList{}), "");
}
