// The registration of the channel: XML names and namespaces of the types,
// the member renames, the list item names, every enumeration literal with
// its ordinal and the SOAP action of each operation.
#include "zus_2021.h"
#include "zus_2021_rejestracja.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace qel::zus;

// The defaults are checked on a settings object that nothing has filled. Its namespace and its
// address are both computed from the same channel name, "dozodorowe"; in the address that name is
// followed by "V3:zla", which belongs to the default path and not to the channel.
TEST(ZusRejestracja, PortTypeEntry)
{
    EXPECT_STREQ(kPortType, "zla_PortType");
    // Akcja() puts the operation's name in place of "%operationName%", so a change to this pattern
    // changes the action sent with a call.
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

// Positions count here, not just membership: the sampled indexes pin the order of the list, so an
// operation inserted in the middle shifts the later ones and fails the test even if the total were
// adjusted.
TEST(ZusRejestracja, OperationsInSlotOrderAndTheirActions)
{
    const auto ops = OperacjePortu();
    // The size is asserted rather than expected because the fixed indexes below, up to 45, would
    // read past the end of a shorter list.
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
        // The default pattern with its placeholder filled must give the prefix plus the bare name,
        // for example "zus_channel_zla_Binder_usunSesje" for "usunSesje".
        EXPECT_EQ(settings.Akcja(op), std::string("zus_channel_zla_Binder_") + op) << op;
        unique.insert(op);
    }
    // The set drops repeats, so 46 distinct names out of 46 entries proves that no operation is
    // listed twice.
    EXPECT_EQ(unique.size(), 46u);
}

// The sampled rows cover the naming cases that are easy to confuse; the loop after them then
// applies the general rule to the whole registration.
TEST(ZusRejestracja, TypesXmlNamesAndNamespaces)
{
    struct Case {
        const char* typ;
        const char* xml;
        PrzestrzenTypu ns;
        bool literal;
    };
    // A final "2" has two meanings in these rows. In "pobierzSeriaNumerZla2" it belongs to the
    // type name alone and the XML name drops it, while in "docTypeRef_Rezultat2" and "KEDU2" it is
    // part of the XML name. "Pesel22" shows both at once: one "2" goes and "Pesel2" is left. The
    // literal flag is true just for the operation carriers, not for the class of the same XML
    // name.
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
        // The assertion stops the test on an unregistered name, since the next lines dereference
        // the pointer.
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
        // insert() reports false in second when the name is already there, so a type registered
        // twice is named in the failure message.
        EXPECT_TRUE(names.insert(t.Typ).second) << "twice: " << t.Typ;
        if (t.Przestrzen == PrzestrzenTypu::XmlSchema) {
            ++outside;
            EXPECT_STREQ(t.Typ, "Array_Of_string");
        }
        if (t.ParametrLiteralny)
            ++carriers;
        const std::string typ = t.Typ, xml = t.NazwaXml;
        // Names that are equal need no further check, and the two Pesel types are let through
        // because their difference is pinned in the table above.
        if (typ != xml && typ != "Pesel2" && typ != "Pesel22") {
            // What remains must be a carrier whose type name is the XML name plus "2", such as
            // "usunSesje2" for "usunSesje". A renamed data class would fail here because it is not
            // marked literal.
            EXPECT_TRUE(t.ParametrLiteralny && typ == xml + "2") << typ;
        }
    }
    EXPECT_EQ(outside, 1);
    // Each operation gives two carriers, one for the request and one for the response: 46 * 2 =
    // 92.
    EXPECT_EQ(carriers, 92);   // request and response carriers of the 46 operations
}

// The expected table of type names and kinds is put together from the operations, three
// handwritten lists and the enumerations, and then compared with the registration as a whole. A
// type that is added, dropped or given another kind has to be changed in both places.
TEST(ZusRejestracja, EveryTypeEntry)
{
    // The four classes of each operation.
    std::set<std::string> expected;
    // The key is the type name, so a name that appears in two of the sources takes one place and
    // the later kind wins; the total checked further down would then come out too small.
    std::map<std::string, RodzajTypu> kinds;
    for (const char* op : OperacjePortu())
        for (const std::string suffix : {"2", "", "Response2", "Response"}) {
            expected.insert(op + suffix);
            kinds[op + suffix] = RodzajTypu::Klasa;
        }
    const std::vector<std::string> dataClasses = {
        "docTypeRef_AdresyPlacowek", "docTypeRef_BladWalidacji", "docTypeRef_BladWalidacji2",
        "docTypeRef_CzlonekRodzinyUbezpieczonego", "docTypeRef_DaneAsystenta", "docTypeRef_DanePlatnika",
        "docTypeRef_DaneZla", "docTypeRef_Dokument", "docTypeRef_Dokument2", "docTypeRef_DrukZlaFiltrowanie",
        "docTypeRef_DrukZlaFiltrowanieWarunek", "docTypeRef_DrukZlaSortowanieWarunek",
        "docTypeRef_IdentyfikacjaPlatnika", "docTypeRef_IdentyfikacjaUbezpieczonego", "docTypeRef_KEDU",
        "docTypeRef_KEDU2", "docTypeRef_kmdk_Adres", "docTypeRef_kmdk_AdresLekarza",
        "docTypeRef_kmdk_Lekarz_DanePelne", "docTypeRef_kmdk_MiejsceWykonywaniaZawodu",
        "docTypeRef_kmdk_PosiadanaSpecjalizacja", "docTypeRef_kmdk_RezultatWysylkiPakietu",
        "docTypeRef_kmdk_StatusLekarza", "docTypeRef_kmdk_Ubezpieczony", "docTypeRef_KodChorobyFiltrowanie",
        "docTypeRef_KodChorobyFiltrowanieWarunek", "docTypeRef_KodChorobySortowanieWarunek",
        "docTypeRef_KodPokrewienstwa", "docTypeRef_LekarzAsystenta", "docTypeRef_NotyfikujAnulowanieZlaIn",
        "docTypeRef_NumerStatystycznyChoroby", "docTypeRef_ParaDokumentowZla", "docTypeRef_Platnik",
        "docTypeRef_Platnik_Ubezpieczonego", "docTypeRef_PowiazaneZla", "docTypeRef_Przyczyny",
        "docTypeRef_Rezultat", "docTypeRef_Rezultat2", "docTypeRef_RezultatWalidacji",
        "docTypeRef_RezultatWalidacji2", "docTypeRef_SeriaNumerZla", "docTypeRef_SeriaNumerZla2",
        "docTypeRef_StatusDruku", "docTypeRef_Stronicowanie", "docTypeRef_UPP", "docTypeRef_UPP2",
        "docTypeRef_UprawnienieAsystentaDoMiejsca", "docTypeRef_WeryfikacjaAkcjiZla", "docTypeRef_WniosekPr4",
        "docTypeRef_WynikNotyfikacjiPlatnik", "docTypeRef_ZaswiadczenieLekarskie",
        "docTypeRef_ZaswiadczenieLekarskieDanePelne", "docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie",
        "docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek", "docTypeRef_ZaswiadczenieLekarskieKsiKorygujace",
        "docTypeRef_ZaswiadczenieLekarskieKsiSortowanieWarunek", "docTypeRef_ZaswiadczenieLekarskiePueFiltrowanie",
        "docTypeRef_ZaswiadczenieLekarskiePueFiltrowanieWarunek",
        "docTypeRef_ZaswiadczenieLekarskiePueSortowanieWarunek", "docTypeRef_ZlaPodobne", "Dokument",
        "KolekcjaPaczekDokumentowZla", "Kom_PobierzSeriaNumerZla_We", "Kom_PobierzSeriaNumerZla_Wy"};
    // The kind does not follow from the name: most entries start with "Array_Of_", but the four
    // sorting types and docTypeRef_ListaDokumentow are lists as well.
    const std::vector<std::string> lists = {
        "Array_Of_docTypeRef_AdresyPlacowek", "Array_Of_docTypeRef_BladWalidacji",
        "Array_Of_docTypeRef_BladWalidacji2", "Array_Of_docTypeRef_CzlonekRodzinyUbezpieczonego",
        "Array_Of_docTypeRef_DaneAsystenta", "Array_Of_docTypeRef_DanePlatnika",
        "Array_Of_docTypeRef_DrukZlaFiltrowanieWarunek", "Array_Of_docTypeRef_kmdk_Adres",
        "Array_Of_docTypeRef_kmdk_AdresLekarza", "Array_Of_docTypeRef_kmdk_MiejsceWykonywaniaZawodu",
        "Array_Of_docTypeRef_kmdk_PosiadanaSpecjalizacja", "Array_Of_docTypeRef_kmdk_RezultatWysylkiPakietu",
        "Array_Of_docTypeRef_KodChorobyFiltrowanieWarunek", "Array_Of_docTypeRef_KodPokrewienstwa",
        "Array_Of_docTypeRef_LekarzAsystenta", "Array_Of_docTypeRef_NumerStatystycznyChoroby",
        "Array_Of_docTypeRef_ParaDokumentowZla", "Array_Of_docTypeRef_Platnik_Ubezpieczonego",
        "Array_Of_docTypeRef_PowiazaneZla", "Array_Of_docTypeRef_Przyczyny", "Array_Of_docTypeRef_SeriaNumerZla",
        "Array_Of_docTypeRef_SeriaNumerZla2", "Array_Of_docTypeRef_StatusDruku", "Array_Of_docTypeRef_UPP2",
        "Array_Of_docTypeRef_UprawnienieAsystentaDoMiejsca", "Array_Of_docTypeRef_WeryfikacjaAkcjiZla",
        "Array_Of_docTypeRef_WniosekPr4", "Array_Of_docTypeRef_WynikNotyfikacjiPlatnik",
        "Array_Of_docTypeRef_ZaswiadczenieLekarskie",
        "Array_Of_docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek",
        "Array_Of_docTypeRef_ZaswiadczenieLekarskiePueFiltrowanieWarunek", "Array_Of_docTypeRef_ZlaPodobne",
        "Array_Of_KolekcjaPaczekDokumentowZla", "Array_Of_string",
        "docTypeRef_KodChorobySortowanie", "docTypeRef_ZaswiadczenieLekarskiePueSortowanie",
        "docTypeRef_ZaswiadczenieLekarskieKsiSortowanie", "docTypeRef_DrukZlaSortowanie", "docTypeRef_ListaDokumentow"};
    const std::vector<std::string> texts = {"Data", "ID", "Inne", "KEDU", "KEDU2", "NIP", "NumerZla", "Pesel2", "Pesel22",
                                            "SeriaZla", "StatystycznyKodChoroby", "UPP", "UPP2",
                                            "UzasadnienieZaswiadczeniaWstecznego"};
    // These counts guard the handwritten lists themselves, so an entry lost while editing shows up
    // here and not as a puzzling difference between two large maps.
    ASSERT_EQ(dataClasses.size(), 64u);
    ASSERT_EQ(lists.size(), 39u);
    ASSERT_EQ(texts.size(), 14u);
    for (const auto& n : dataClasses)
        kinds[n] = RodzajTypu::Klasa;
    for (const auto& n : lists)
        kinds[n] = RodzajTypu::Lista;
    for (const auto& n : texts)
        kinds[n] = RodzajTypu::Tekst;
    for (const WpisEnumeracji& e : Enumeracje())
        kinds[e.Typ] = RodzajTypu::Enumeracja;
    // The total is 46 * 4 = 184 operation classes, 64 data classes, 39 lists, 14 texts and 17
    // enumerations, which makes 318. Reaching it also shows that no name occurs in two groups.
    ASSERT_EQ(kinds.size(), 318u);
    std::map<std::string, RodzajTypu> registered;
    for (const WpisTypu& t : Typy())
        registered[t.Typ] = t.Rodzaj;
    // The size of the registration is checked apart from the map, because a map would hide a type
    // that was registered twice.
    EXPECT_EQ(Typy().size(), 318u);
    EXPECT_EQ(registered, kinds);
}

// Two lookups are tested: the XML name of a member, and the name of the item element inside a list
// wrapper. They fall back differently when there is no entry, which the code that writes messages
// depends on.
TEST(ZusRejestracja, RenamesAndListItems)
{
    EXPECT_STREQ(NazwaXmlPola("pobierzSeriaNumerZla2", "in_"), "in");
    EXPECT_STREQ(NazwaXmlPola("pobierzSeriaNumerZlaResponse2", "out_"), "out");
    // A member without a rename gives back its own name and not null, so callers can use the
    // result directly.
    EXPECT_STREQ(NazwaXmlPola("wyslijDokumenty2", "IdSesji"), "IdSesji");
    // The first argument is the type that holds the list and the second is its wrapper member; the
    // answer is the element name of one item inside that wrapper.
    EXPECT_STREQ(ElementListy("walidujDokumenty2", "ListaDokumentow"), "Dokument");
    for (const char* list : {"pobierzListeZlaUbezpieczonego2", "pobierzListePrzetworzonychZlaLekarza2",
                             "pobierzListeBiezacychZlaLekarza2", "pobierzKodChoroby2", "pobierzStatusyDrukowZla2"})
        EXPECT_STREQ(ElementListy(list, "Sortowanie"), "WarunekSortowania") << list;
    // A filter's conditions are repeated directly in Filtrowanie.
    EXPECT_EQ(ElementListy("docTypeRef_KodChorobyFiltrowanie", "WarunekFiltrowania"), nullptr);
    // Null means that no item name is registered for this member, which is a normal answer and not
    // an error.
    EXPECT_EQ(ElementListy("pobierzKodChorobyResponse2", "NumerStatystycznyChoroby"), nullptr);
    // The external names: two renames, six literals and six list items; the
    // seventh item name of the office program's tables (Dokument of
    // wyslijDokumenty) is not one, its documents travel inline as the
    // published description declares them.
    EXPECT_EQ(NazwyPol().size(), 2u);
    EXPECT_EQ(Literaly().size(), 6u);
    EXPECT_EQ(ElementyList().size(), 6u);
    EXPECT_EQ(ElementListy("wyslijDokumenty2", "Dokument"), nullptr);   // inline, as the published description has it
    EXPECT_EQ(ElementListy("notyfikujAnulowanieZlaResponse2", "PlatnikStatusWysylki"), nullptr);
}

// Ordinal and literal are tested in both directions against handwritten lists, where a literal's
// position in its list is the ordinal it must have. Reordering an enumeration therefore fails even
// when the set of literals stays the same.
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
         {"UNIEWAZNIONY", "WYDRUKOWANY", "ZWERYFIKOWANY", "WYKORZYSTANY", "ROBOCZY", "ANULOWANY", "WYSLANY",
          "ELEKTRONIZOWANY"}},
        {"TypIdUbezpieczonegoEnumeracja", {"PESEL", "SeriaNumerPaszportu"}},
    };
    // With the counts equal, an enumeration added to the registration without a row here is
    // noticed.
    ASSERT_EQ(Enumeracje().size(), cases.size());
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.literals.size(); ++i) {
            // Null is ruled out first because the next line compares the result with a string.
            ASSERT_NE(LiteralXml(c.enumeracja, i), nullptr) << c.enumeracja << " " << i;
            EXPECT_EQ(LiteralXml(c.enumeracja, i), c.literals[i]) << c.enumeracja << " " << i;
            EXPECT_EQ(OrdinalLiteralu(c.enumeracja, c.literals[i]), static_cast<int>(i)) << c.enumeracja;
        }
        // The position just after the last literal must give null, which proves that the table has
        // no extra entries. For KodyPokrewienstwaEnumeracja, with "1", "2" and "3", that is
        // ordinal 3.
        EXPECT_EQ(LiteralXml(c.enumeracja, c.literals.size()), nullptr) << c.enumeracja;
    }
    // The program's names that differ from the wire are not literals.
    EXPECT_EQ(OrdinalLiteralu("KodyPokrewienstwaEnumeracja", "_3"), -1);
    EXPECT_EQ(OrdinalLiteralu("OperatorAndOrEnum", "OR_"), -1);
    // The lookup is case sensitive: "POZYTYWNY" is a literal and its lower-case form gives -1, the
    // value for an unknown literal.
    EXPECT_EQ(OrdinalLiteralu("RezultatWalidacjiEnumeracja", "pozytywny"), -1);
    // The positions the module code relies on.
    EXPECT_EQ(static_cast<int>(RodzajDokumentuEnumeracja::AZLA), 2);
    // The ordinal is the numeric value of the C++ enumerator, so the declaration order in the enum
    // and the order of the literals have to stay in step.
    EXPECT_EQ(static_cast<int>(MetodaUwierzytelnienia::ePuap), 1);
    EXPECT_EQ(static_cast<int>(TrybWystawianiaEnumeracja::Alternatywny), 1);
    EXPECT_EQ(static_cast<int>(KodyPokrewienstwaEnumeracja::_3), OrdinalLiteralu("KodyPokrewienstwaEnumeracja", "3"));
}

// The values are given as text, the way program variables hold them, and the results are checked
// through the computed address, namespace and action as well as the plain fields.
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
    // LimitPolaczeniaMs was not set above, so the connection limit keeps its default although the
    // exchange limit was changed.
    EXPECT_EQ(s.ConnectTimeoutMs, 60000);
    // The endpoint's path: the channel's name where "%Kanal%" stands; a
    // value that is not a plain path keeps the office program's path.
    const std::pair<const char*, const char*> sciezki[] = {
        {"/ws/zus.channel.%Kanal%.zla/zus_channel_zla_Port",
         "https://kanal.example.pl:9443/ws/zus.channel.gabinety.zla/zus_channel_zla_Port"},
        {" /ws/zla ", "https://kanal.example.pl:9443/ws/zla"},
        {"", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
        {"ws/zla", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
        {"/", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
        {"/ws/z la", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
        {"/ws/zla?x=1", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
        {"/ws/zla#x", "https://kanal.example.pl:9443/ws/zus.channel.gabinetyV3:zla"},
    };
    // The same variables are reused and just the path is overwritten. Each read starts from fresh
    // defaults, so a refused path gives the default address and not the one accepted in an earlier
    // round. The row with blanks around "/ws/zla" shows that trimming comes before the check,
    // while a blank inside the path refuses it.
    for (const auto& [sciezka, adres] : sciezki) {
        vars.WriteAsString("ZUS", "Sciezka", sciezka);
        EXPECT_EQ(ReadZusKanalUstawienia(vars).Adres(), adres) << sciezka;
    }
    qel::TQelParamList ini;
    ini.WriteAsString("PROGRAM", "KATALOGZUS", " /var/zus ");
    EXPECT_EQ(KatalogZus(ini), "/var/zus");
    // An empty parameter list stands for a missing entry and gives an empty folder name, not an
    // error.
    EXPECT_EQ(KatalogZus(qel::TQelParamList{}), "");
}
