// The editions of the channel interface: the 40-operation edition's port,
// element names, actions and enumeration literals against the channel's
// tables, what the newer edition adds, the checks run at registration.
#include "zus_2021.h"
#include "zus_edycje.h"

#include "support/XmlSchemaCheck.h"
#include "support/ZusSchemas.h"

#include "QelErrors.h"
#include "QelSoapRecords.h"
#include "QelUserInteraction.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace qel::zus;

namespace {

// Stands at namespace scope so that the captureless lambda of the "literal twice" case can name it
// and the array outlives any edition it is assigned to.
constexpr const char* kPowtorzone[] = {"ASC", "ASC"};

// The 40-operation port in slot order, as the channel's tables give it.
const std::vector<std::string> kPortZla = {
    "zalogujPodpisem", "notyfikujAnulowanieZla", "sprawdzMozliwoscElektronizacji", "pobierzDanePlatnika",
    "sprawdzMozliwoscAnulowania", "pobierzListePrzetworzonychZlaLekarza", "pobierzAdresyPlacowek",
    "pobierzSlownikPrzyczynUniewaznienia", "pobierzUprawnieniaNaDzien", "pobierzStatusyDrukowZla",
    "pobierzIdentyfikatorDokumentu", "pobierzListeZlaUbezpieczonego", "pobierzKodChoroby", "walidujDokumenty",
    "rezerwujSeriaNumerZla", "pobierzOswiadczenie", "pobierzSeriaNumerZla", "nadajSeriaNumerZla",
    "pobierzListePowiazanychZla", "sprawdzMozliwoscUniewaznienia", "pobierzSlownikPrzyczynAnulowania",
    "pobierzListeBiezacychZlaLekarza", "pobierzOpisChoroby", "pobierzListePr4Ubezpieczonego",
    "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument", "pobierzUppDlaDokumentu", "pobierzDaneLekarza",
    "wyslijWniosek", "pobierzDaneUbezpieczonego", "pobierzSzczegolyZlaBiezace", "walidujWniosek",
    "pobierzMiejsceWykonywaniaZawodu", "pobierzLiterowyKodChoroby", "pobierzCzlonkowRodzinyUbezpieczonego",
    "usunSesje", "wyslijDokumenty", "pobierzSlownikKodowPokrewienstwa", "pobierzPlatnikowUbezpieczonego",
    "sprawdzProfilRehabilitacji",
};

// The enumerations of the 40-operation edition with their wire literals in order.
const std::map<std::string, std::vector<std::string>> kEnumeracjeZla = {
    {"MetodaUwierzytelnienia", {"certyfikat", "ePuap"}},
    {"KodChorobyEnumeracja", {"StatystycznyKodChoroby", "NazwaChoroby"}},
    {"ZaswiadczenieLekarskiePueKolumnyEnumeracja",
     {"IdentyfikatorUbezpieczonego", "TypIdentyfikatoraUbezpieczonego", "ImieUbezpieczonego",
      "NazwiskoUbezpieczonego", "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu",
      "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej", "IdentyfikatorPlatnika", "TypIdentyfikatoraPlatnika",
      "StatystycznyNumerChoroby", "NpwzLekarza", "ImieLekarza", "NazwiskoLekarza", "Status", "DataWystawieniaZla",
      "SeriaNumerZla", "PobytWSzpitaluOd", "PobytWSzpitaluDo"}},
    {"OperatorAndOrEnum", {"AND", "OR"}},
    {"OperatorEnum",
     {"equalTo", "isNotEmpty", "lessThan", "lessThanOrEqualTo", "largerThan", "largerThanOrEqualTo", "contains",
      "startsWith", "isEmpty"}},
    {"SortowanieEnumeracja", {"ASC", "DESC"}},
    {"RodzajDokumentuEnumeracja", {"ZLA", "KOPIA_ZLA", "AZLA", "UZLA"}},
    {"ZaswiadczenieLekarskieKsiKolumnyEnumeracja",
     {"SeriaZla", "NumerZla", "PeselUbezpieczonego", "NumerDokumentuUbezpieczonego", "ImieUbezpieczonego",
      "NazwiskoUbezpieczonego", "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu",
      "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej", "StatystycznyNumerChoroby", "ImieLekarza",
      "NazwiskoLekarza", "IdentyfikatorLekarza", "DataWystawieniaZla", "Status", "IdentyfikatorPlatnika",
      "TypIdentyfikatoraPlatnika", "PobytWSzpitaluOd", "PobytWSzpitaluDo"}},
    {"KodyPokrewienstwaEnumeracja", {"1", "2", "3"}},
    {"RezultatWalidacjiEnumeracja", {"POZYTYWNY", "NEGATYWNY", "OSTRZEZENIE"}},
    {"RodzajBleduWalidacjiEnumeracja", {"OSTRZEZENIE", "BLAD"}},
    {"KontekstDostepu",
     {"WystawienieZla", "WyszukanieZla", "SzczegolyAnulowanie", "SzczegolyNowe", "SzczegolyPlatnik"}},
    {"TypIdUbezpieczonegoEnumeracja", {"PESEL", "SeriaNumerPaszportu"}},
    {"RodzajWnioskuEnumeracja", {"FZLA", "PR_4"}},
    {"TrybWystawianiaEnumeracja", {"Biezacy", "Alternatywny"}},
    {"StatusDrukuEnumeracja",
     {"UNIEWAZNIONY", "WYDRUKOWANY", "ZWERYFIKOWANY", "WYKORZYSTANY", "ROBOCZY", "ANULOWANY", "WYSLANY"}},
    {"DrukZlaKolumnyEnumeracja", {"Status", "SeriaNumer"}},
};

// The simple types of the 40-operation edition (wire names).
const std::set<std::string> kTekstyZla = {"Data",    "Inne", "ID",  "KEDU",
                                          "NIP",     "SeriaZla", "NumerZla", "Pesel",
                                          "Pesel2",  "UPP",  "StatystycznyKodChoroby",
                                          "UzasadnienieZaswiadczeniaWstecznego"};

// Asks the edition for each literal by type and position instead of reading Wartosci directly, so
// a literal that differs on the wire appears as it is written. A key is made when the first value
// is added, so an enumeration without values would be absent from the map and not present with an
// empty list.
std::map<std::string, std::vector<std::string>> Literaly(const EdycjaKanalu& e)
{
    std::map<std::string, std::vector<std::string>> out;
    for (const WpisEnumeracji& en : e.Enumeracje)
        for (std::size_t i = 0; i < en.Wartosci.size(); ++i)
            out[en.Typ].push_back(e.LiteralXml(en.Typ, i));
    return out;
}

} // namespace

namespace {

namespace rd = qel::soap::detail;

// Texts of the fields whose simple types the channel's published description
// restricts (session and passport identifiers, dates as text, tax numbers,
// PESEL, disease codes, certificate series and number); any other text
// carries markup and a letter outside ASCII.
const std::map<std::string, std::string> kTekstyPol = {
    {"IdSesji", "S1x"}, {"SeriaNumerPaszportu", "AB123"}, {"PaszportUbezpieczonego", "AB124"},
    {"DataOd", "2024-03-01"}, {"DataDo", "2024-03-31"}, {"DataPoczatkuNiezdolnosci", "2024-03-02"},
    {"DataUrodzeniaOsobySpokrewnionej", "2020-01-02"}, {"DataWystawieniaZla", "2024-03-03"},
    {"NiezdolnoscDoPracyOd", "2024-03-04"}, {"NiezdolnoscDoPracyDo", "2024-03-05"},
    {"PobytWSzpitaluOd", "2024-03-06"}, {"PobytWSzpitaluDo", "2024-03-07"}, {"DataObowiazywania", "2024-03-08"},
    {"NIP", "1234567890"}, {"Nip", "1234567891"}, {"NipPlacowki", "1234567892"}, {"Pesel", "80010112345"},
    {"PeselUbezpieczonego", "80010112346"}, {"KodChoroby", "J10"}, {"StatystycznyKodChoroby", "J11"},
    {"Seria", "ZA"}, {"Numer", "1234567"},
};

// Fills every field an edition has of a record: texts with markup and a
// letter outside ASCII, numbers counted up, true, a date, the second value of
// each enumeration (so that the renamed literals are written), one item in
// each list, every optional field and nested record present.
class Wypelnij {
public:
    // The counter is held by reference and handed on to the visitors of nested records, so
    // numbering runs on through the whole request. Two generated texts or numbers therefore
    // differ, and a reader that swapped two such fields would be noticed.
    Wypelnij(const EdycjaKanalu& e, const char* typ, int& licznik) : e_(e), typ_(typ), n_(licznik) {}

    // Called back by a record's Pola for each plain field. A field the edition has no name for
    // keeps its default, because the edition's writer leaves it out; filling it would make the
    // content sent differ from the content read back.
    template <class T>
    void Pole(const char* pole, T& v)
    {
        if (e_.NazwaPola(typ_, pole))
            Ustaw(pole, v);
    }
    // The edition is asked about the wrapper's name, and the item name and the other arguments
    // play no part in filling. Ustaw then treats the whole vector as one value and gives it a
    // single item.
    template <class T, class... P>
    void Lista(const char* wrapper, const char*, std::vector<T>& items, bool, P...)
    {
        if (e_.NazwaPola(typ_, wrapper))
            Ustaw(wrapper, items);
    }
    // Attributes are filled without asking the edition, unlike fields and lists.
    template <class T, class... P>
    void Atrybut(const char* pole, T& v, P...)
    {
        Ustaw(pole, v);
    }

    // Chooses the filler from the static type. Pointers, optionals and vectors are created and
    // then unwrapped by calling Ustaw again under the same field name, so an optional text named
    // DataOd still finds its fixed value "2024-03-01". Whatever matches no earlier branch is taken
    // to be a record with kTyp and Pola, so a new scalar type needs a branch of its own before the
    // last one.
    template <class T>
    void Ustaw(const char* pole, T& v)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            // A text from kTekstyPol leaves the counter alone. Any other field joins its own name,
            // the markup and the next number: PodpisaneOswiadczenie met first, with the counter at
            // 0, becomes "PodpisaneOswiadczenie <ą&> 1". This makes the writer escape and the
            // reader decode it again.
            const auto t = kTekstyPol.find(pole);
            v = t != kTekstyPol.end() ? t->second : std::string(pole) + " <ą&> " + std::to_string(++n_);
        } else if constexpr (std::is_same_v<T, bool>) {
            v = true;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            v = ++n_;
        } else if constexpr (std::is_same_v<T, qel::Decimal>) {
            // The text parsed is a counter's plain digits, so the result is dereferenced without a
            // check.
            v = *qel::Decimal::Parse(std::to_string(++n_));   // whole: the published description counts them
        } else if constexpr (std::is_same_v<T, XsdDate>) {
            // The day stays between 1 and 28, so it exists in February: a counter raised to 27
            // gives the 28th, and raised to 28 gives the 1st. Dates can therefore repeat within a
            // large request, unlike the counted numbers.
            v = qel::EncodeDate(2024, 2, 1 + (++n_ % 28));
        } else if constexpr (std::is_enum_v<T>) {
            // The cast needs an enumeration with at least two values, which holds for the lists in
            // kEnumeracjeZla. MetodaUwierzytelnienia, for example, gets ePuap.
            v = static_cast<T>(1);
        } else if constexpr (rd::Wskaznik<T>::value) {
            // The record is created before it is filled, since a null pointer would stand for an
            // absent record and could be written as nil.
            v = std::make_unique<typename T::element_type>();
            Ustaw(pole, *v);
        } else if constexpr (rd::Opcjonalny<T>) {
            Ustaw(pole, v.emplace());
        } else if constexpr (rd::Wektor<T>::value) {
            v.resize(1);
            Ustaw(pole, v.front());
        } else {
            // Field names are looked up by type, so a nested record gets a visitor with its own
            // kTyp, while the edition and the counter stay shared.
            Wypelnij inner(e_, T::kTyp, n_);
            v.Pola(inner);
        }
    }

private:
    const EdycjaKanalu& e_;
    const char* typ_;
    int& n_;
};

// The counter starts at 0 for each request, so the same record and edition give the same content
// on every run, whatever order the tests run in.
template <class R>
R Wypelniony(const EdycjaKanalu& e)
{
    R r;
    int licznik = 0;
    Wypelnij w(e, R::kTyp, licznik);
    r.Pola(w);
    return r;
}

// Every field of a record as "path=value" lines, absent ones marked, in the
// order of the record's fields: two records are equal in content when their
// lines are.
class Zrzut {
public:
    // Nested visitors append to the same list of lines, while each has its own copy of the path it
    // writes before its fields.
    Zrzut(std::vector<std::string>& out, std::string sciezka) : out_(out), sciezka_(std::move(sciezka)) {}

    // No edition is asked here, in contrast to the filler. A field the edition lacks is listed
    // too, as absent, so a reader that set it by mistake would produce a different line.
    template <class T>
    void Pole(const char* pole, T& v)
    {
        Wpisz(sciezka_ + "." + pole, v);
    }
    template <class T, class... P>
    void Lista(const char* wrapper, const char*, std::vector<T>& items, bool, P...)
    {
        Wpisz(sciezka_ + "." + wrapper, items);
    }
    // The "@" keeps an attribute apart from a field of the same name, which would be joined with a
    // dot.
    template <class T, class... P>
    void Atrybut(const char* pole, T& v, P...)
    {
        Wpisz(sciezka_ + "@" + pole, v);
    }

    // Absence has its own mark for each kind of holder: " nil" for a null pointer, " brak" for an
    // empty optional and " [0]" for an empty list. An empty text gives "path=" with nothing after
    // it, so a present but empty text is not mistaken for an absent one.
    template <class T>
    void Wpisz(const std::string& p, T& v)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            out_.push_back(p + "=" + v);
        } else if constexpr (std::is_same_v<T, bool>) {
            out_.push_back(p + (v ? "=true" : "=false"));
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            out_.push_back(p + "=" + std::to_string(v));
        } else if constexpr (std::is_same_v<T, qel::Decimal>) {
            out_.push_back(p + "=" + v.ToString());
        } else if constexpr (std::is_same_v<T, XsdDate>) {
            out_.push_back(p + "=" + std::to_string(v));
        } else if constexpr (std::is_enum_v<T>) {
            // An enumeration is listed by its number and not by its wire literal, so the lines do
            // not depend on the edition that wrote the request. MetodaUwierzytelnienia::ePuap
            // gives "=#1".
            out_.push_back(p + "=#" + std::to_string(static_cast<int>(v)));
        } else if constexpr (rd::Wskaznik<T>::value) {
            if (v)
                Wpisz(p, *v);
            else
                out_.push_back(p + " nil");
        } else if constexpr (rd::Opcjonalny<T>) {
            // The value is reached through a reference to plain std::optional, so that class's own
            // value() is called whatever T may add to it.
            if (v.has_value())
                Wpisz(p, static_cast<std::optional<typename T::value_type>&>(v).value());
            else
                out_.push_back(p + " brak");
        } else if constexpr (rd::Wektor<T>::value) {
            // The size has a line of its own before the items, so a missing or surplus item shows
            // even when the items in common are equal. A list of one gives "path [1]" followed by
            // lines that start with "path[0]".
            out_.push_back(p + " [" + std::to_string(v.size()) + "]");
            for (std::size_t i = 0; i < v.size(); ++i)
                Wpisz(p + "[" + std::to_string(i) + "]", v[i]);
        } else {
            Zrzut inner(out_, p);
            v.Pola(inner);
        }
    }

private:
    std::vector<std::string>& out_;
    std::string sciezka_;
};

// Takes the record by non-const reference because the same Pola serves the filler and hands out
// fields that can be changed. The path starts with R::kTyp, so records of two types give different
// lines even with the same fields, unless the types share that name.
template <class R>
std::vector<std::string> Zrzuc(R& r)
{
    std::vector<std::string> out;
    Zrzut(out, R::kTyp).Wpisz(R::kTyp, r);
    return out;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

// The body element as the channel receives it: the writer's text under the
// envelope's declarations of its two prefixes.
Doc Przyjety(const std::string& body, xmlNode*& element)
{
    const std::string text = std::string("<w xmlns:zus=\"") + qel::test::kZusWsdlNamespace + "\" xmlns:xsi=\"" +
                             kXsiNamespace + "\">" + body + "</w>";
    Doc doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
    // The node belongs to the returned document, so a caller must keep the Doc for as long as it
    // uses the element. The pointer is null when the text does not parse or holds no element;
    // resetting it first drops a node left from an earlier call.
    element = nullptr;
    for (xmlNode* n = doc ? xmlDocGetRootElement(doc.get())->children : nullptr; n && !element; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            element = n;
    return doc;
}

// One operation's request written with an edition and read back by it.
struct Zwrot {
    std::string zapis;                      // the body element written
    std::string rejestracja;                // the same request by the registration's own writer
    std::vector<std::string> wyslane;       // the content filled in
    std::vector<std::string> odczytane;     // the content read back
};
using Proba = Zwrot (*)(const EdycjaKanalu&, bool wypelniony);

// Fills or leaves empty one request, writes it with the edition and through the overload without
// one, then reads the first text back with the same edition. An exception from the writer passes
// straight through, which the tests use to show that an edition lacks an operation. If no element
// comes back, odczytane stays empty and differs from wyslane for a record that has fields.
template <class Rq>
Zwrot Sprobuj(const EdycjaKanalu& e, const char* op, bool wypelniony)
{
    Rq r = wypelniony ? Wypelniony<Rq>(e) : Rq{};
    Zwrot z;
    z.zapis = ZapiszZadanie(e, op, r);
    z.rejestracja = ZapiszZadanie(op, r);
    // The content is listed from the record itself and not from the text, so the comparison covers
    // the writer as well as the reader.
    z.wyslane = Zrzuc(r);
    xmlNode* element = nullptr;
    Doc doc = Przyjety(z.zapis, element);
    if (!element)
        return z;
    Rq back;
    CzytajZadanie(e, element, back);
    z.odczytane = Zrzuc(back);
    return z;
}

// The macro builds both the key and the record type from the operation's name:
// QEL_PROBA(usunSesje) gives the key "usunSesje" and a lambda calling Sprobuj<usunSesje2>. The
// lambda captures nothing, so it converts to the plain function pointer Proba. An operation added
// to an edition needs an entry here, or the tests that look it up fail.
#define QEL_PROBA(op) {#op, [](const EdycjaKanalu& e, bool w) { return Sprobuj<op##2>(e, #op, w); }}
const std::map<std::string, Proba> kProby = {
    QEL_PROBA(zalogujPodpisem), QEL_PROBA(notyfikujAnulowanieZla), QEL_PROBA(sprawdzMozliwoscElektronizacji),
    QEL_PROBA(pobierzDanePlatnika), QEL_PROBA(sprawdzMozliwoscAnulowania),
    QEL_PROBA(pobierzListePrzetworzonychZlaLekarza), QEL_PROBA(pobierzAdresyPlacowek),
    QEL_PROBA(pobierzSlownikPrzyczynUniewaznienia), QEL_PROBA(pobierzUprawnieniaNaDzien),
    QEL_PROBA(pobierzStatusyDrukowZla), QEL_PROBA(pobierzDaneAsystentow), QEL_PROBA(pobierzIdentyfikatorDokumentu),
    QEL_PROBA(pobierzListeZlaUbezpieczonego), QEL_PROBA(pobierzKodChoroby), QEL_PROBA(walidujDokumenty),
    QEL_PROBA(usunUprawnienieAsystentaDoMiejsca), QEL_PROBA(rezerwujSeriaNumerZla), QEL_PROBA(nadajSeriaNumerZla),
    QEL_PROBA(pobierzOswiadczenie), QEL_PROBA(pobierzSeriaNumerZla), QEL_PROBA(pobierzListeZlaPodobnych),
    QEL_PROBA(sprawdzMozliwoscUniewaznienia), QEL_PROBA(pobierzListePowiazanychZla),
    QEL_PROBA(przywrocUprawnienieAsystentaDoMiejsca), QEL_PROBA(pobierzSlownikPrzyczynAnulowania),
    QEL_PROBA(pobierzListeBiezacychZlaLekarza), QEL_PROBA(pobierzOpisChoroby),
    QEL_PROBA(pobierzListePr4Ubezpieczonego), QEL_PROBA(pobierzSzczegolyZlaPrzetworzone), QEL_PROBA(pobierzDokument),
    QEL_PROBA(pobierzUprawnieniaAsystentaDoMiejsc), QEL_PROBA(pobierzUppDlaDokumentu), QEL_PROBA(pobierzDaneLekarza),
    QEL_PROBA(wyslijWniosek), QEL_PROBA(pobierzDaneUbezpieczonego), QEL_PROBA(pobierzSzczegolyZlaBiezace),
    QEL_PROBA(pobierzLiterowyKodChoroby), QEL_PROBA(pobierzMiejsceWykonywaniaZawodu), QEL_PROBA(walidujWniosek),
    QEL_PROBA(pobierzCzlonkowRodzinyUbezpieczonego), QEL_PROBA(usunSesje), QEL_PROBA(pobierzListeLekarzyAsystenta),
    QEL_PROBA(wyslijDokumenty), QEL_PROBA(pobierzSlownikKodowPokrewienstwa),
    QEL_PROBA(pobierzPlatnikowUbezpieczonego), QEL_PROBA(sprawdzProfilRehabilitacji),
};
#undef QEL_PROBA

// The newer edition's requests that carry its appended fields: declared in the
// tests' schema of those requests (the published description lacks the fields).
const std::set<std::string> kZDodanymiPolami = {"zalogujPodpisem", "pobierzPlatnikowUbezpieczonego",
                                                "pobierzSlownikPrzyczynAnulowania"};

// The two older editions each have one schema for their whole vocabulary. An edition with any
// other name is handled as the newer one, so a fourth edition would need its own branch here.
std::vector<std::string> Problemy(const EdycjaKanalu& e, const std::string& op, const std::string& body)
{
    if (e.Nazwa == kEdycjaZla)
        return qel::test::ValidateZusBody("kanal_zla.xsd", body);
    if (e.Nazwa == kEdycja2020)
        return qel::test::ValidateZusBody("kanal_zus_2020.xsd", body);
    if (kZDodanymiPolami.count(op))
        return qel::test::ValidateZusBody("kanal_zus_2021_zadania.xsd", body);
    // The published route takes a whole envelope, so the body is wrapped by SoapClient::Envelope,
    // with the channel's namespaces set so that the body's prefixes are declared.
    qel::SoapRequest r;
    r.Namespaces = ZusNamespaces(ZusKanalUstawienia{});
    r.BodyXml = body;
    return qel::test::ValidateZusEnvelope(qel::SoapClient::Envelope(r));
}

} // namespace

// Compares the port entry and, for each operation, the four type entries that its request and
// reply need.
TEST(ZusEdycje, FortyOperationPortAndItsEntry)
{
    const EdycjaKanalu e = EdycjaZla();
    EXPECT_EQ(e.Nazwa, "zla");
    EXPECT_EQ(e.PortType, "zla_PortType");
    EXPECT_EQ(e.Kodowanie, "UTF-8");
    EXPECT_EQ(e.AkcjaSoap, "zus_channel_zla_Binder_%operationName%");
    // Compared as sequences, so an operation in the wrong slot fails just as a missing one does.
    EXPECT_EQ(std::vector<std::string>(e.Operacje.begin(), e.Operacje.end()), kPortZla);
    // The newer edition registers no encoding and orders the common operations otherwise.
    EXPECT_EQ(Edycja2021().Kodowanie, "");

    // AkcjaSoap is a pattern, and Akcja puts the operation's name in place of %operationName%:
    // usunSesje gives "zus_channel_zla_Binder_usunSesje".
    ZusKanalUstawienia settings;
    settings.AkcjaSoap = e.AkcjaSoap;
    for (const std::string& op : kPortZla) {
        SCOPED_TRACE(op);
        EXPECT_EQ(settings.Akcja(op), "zus_channel_zla_Binder_" + op);
        // The request and reply: a type class carrying the literal-parameter
        // option and an element class, both under the element's name.
        const struct {
            std::string typ;
            std::string xml;
            bool literalny;
        } klasy[] = {{op + "2", op, true},
                     {op, op, false},
                     {op + "Response2", op + "Response", true},
                     {op + "Response", op + "Response", false}};
        for (const auto& k : klasy) {
            const WpisTypu* t = e.Typ(k.typ);
            // An assertion and not an expectation, because the lines below dereference the entry.
            ASSERT_NE(t, nullptr) << k.typ;
            EXPECT_EQ(t->NazwaXml, k.xml);
            EXPECT_EQ(t->ParametrLiteralny, k.literalny);
            EXPECT_EQ(t->Rodzaj, RodzajTypu::Klasa);
            EXPECT_EQ(t->Przestrzen, PrzestrzenTypu::Kanal);
        }
    }
}

// The tables are compared whole and in both directions, so an entry too many fails like an entry
// too few.
TEST(ZusEdycje, FortyOperationVocabulary)
{
    const EdycjaKanalu e = EdycjaZla();
    EXPECT_EQ(Literaly(e), kEnumeracjeZla);

    std::set<std::string> teksty;
    for (const WpisTypu& t : e.Typy)
        if (t.Rodzaj == RodzajTypu::Tekst)
            teksty.insert(t.NazwaXml);
    EXPECT_EQ(teksty, kTekstyZla);

    // Renames and wrapper items.
    std::map<std::string, std::string> nazwy;
    // Type and field are joined into one key, since the same field name can occur in several
    // types. The expected map holds just the two fields whose C++ name ends in an underscore that
    // the wire name lacks.
    for (const WpisNazwyPola& n : e.NazwyPol)
        nazwy[std::string(n.Typ) + "." + n.Pole] = n.NazwaXml;
    const std::map<std::string, std::string> oczekiwaneNazwy = {{"pobierzSeriaNumerZla2.in_", "in"},
                                                                {"pobierzSeriaNumerZlaResponse2.out_", "out"}};
    EXPECT_EQ(nazwy, oczekiwaneNazwy);
    std::map<std::string, std::string> elementy;
    // Names the item element used inside a list's wrapper: the sort conditions of
    // pobierzKodChoroby2 are written as WarunekSortowania within Sortowanie.
    for (const WpisElementuListy& l : e.ElementyList)
        elementy[std::string(l.Typ) + "." + l.Pole] = l.Element;
    const std::map<std::string, std::string> oczekiwaneElementy = {
        {"pobierzKodChoroby2.Sortowanie", "WarunekSortowania"},
        {"pobierzListePrzetworzonychZlaLekarza2.Sortowanie", "WarunekSortowania"},
        {"pobierzListeBiezacychZlaLekarza2.Sortowanie", "WarunekSortowania"},
        {"pobierzListeZlaUbezpieczonego2.Sortowanie", "WarunekSortowania"},
        {"pobierzStatusyDrukowZla2.Sortowanie", "WarunekSortowania"},
        {"walidujDokumenty2.ListaDokumentow", "Dokument"}};
    EXPECT_EQ(elementy, oczekiwaneElementy);

    // Lists: Array_Of_ + item, the sort lists, the document list and the
    // list of strings in the XML Schema namespace.
    for (const WpisTypu& t : e.Typy) {
        if (t.Rodzaj != RodzajTypu::Lista)
            continue;
        SCOPED_TRACE(t.Typ);
        const std::string nazwa = t.Typ;
        // Has to come before the prefix test: this name also starts with "Array_Of_", and the next
        // branch would then look for a registered class called "string".
        if (nazwa == "Array_Of_string") {
            EXPECT_EQ(t.Przestrzen, PrzestrzenTypu::XmlSchema);
        } else if (nazwa.rfind("Array_Of_", 0) == 0) {
            // "Array_Of_" is nine characters long, so the rest of the name is the item's type,
            // which must itself be registered as a class.
            const WpisTypu* item = e.Typ(nazwa.substr(9));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Rodzaj, RodzajTypu::Klasa);
        } else {
            const std::set<std::string> inne = {"docTypeRef_KodChorobySortowanie",
                                                "docTypeRef_ZaswiadczenieLekarskiePueSortowanie",
                                                "docTypeRef_ZaswiadczenieLekarskieKsiSortowanie",
                                                "docTypeRef_DrukZlaSortowanie", "docTypeRef_ListaDokumentow"};
            EXPECT_TRUE(inne.count(nazwa));
        }
    }
}

// Shows that the two editions differ by the declared additions and by nothing else. The lists of
// added operations, types and fields are checked against both tables, and the sizes are then added
// up to catch an addition nobody declared.
TEST(ZusEdycje, TheNewerEditionIsTheOlderPlusItsAdditions)
{
    const EdycjaKanalu stara = EdycjaZla();
    const EdycjaKanalu nowa = Edycja2021();
    // Operations: the newer port holds the 40 and the six added, nothing else.
    std::set<std::string> opsNowe(nowa.Operacje.begin(), nowa.Operacje.end());
    std::set<std::string> opsStare(stara.Operacje.begin(), stara.Operacje.end());
    // Each added operation must be unknown to the older edition before it is put into the older
    // set. After the loop that set should equal the newer port; sets are used because the two
    // ports order their operations differently.
    for (const char* op : OperacjeDodaneW2021()) {
        EXPECT_FALSE(opsStare.count(op)) << op;
        EXPECT_FALSE(stara.Typ(op)) << op;
        EXPECT_FALSE(stara.Typ(std::string(op) + "Response2")) << op;
        opsStare.insert(op);
    }
    EXPECT_EQ(opsStare, opsNowe);
    // Every common type is the newer edition's entry, unchanged.
    for (const WpisTypu& t : stara.Typy) {
        const WpisTypu* n = nowa.Typ(t.Typ);
        ASSERT_NE(n, nullptr) << t.Typ;
        // The names are C strings, so they are compared by content and not by address.
        EXPECT_STREQ(n->NazwaXml, t.NazwaXml);
        EXPECT_EQ(n->Rodzaj, t.Rodzaj);
        EXPECT_EQ(n->ParametrLiteralny, t.ParametrLiteralny);
    }
    for (const char* t : TypyDodaneW2021()) {
        EXPECT_TRUE(nowa.Typ(t)) << t;
        EXPECT_FALSE(stara.Typ(t)) << t;
    }
    // The added type list leaves out the operations' own classes, so those are counted apart: four
    // for each added operation, which makes 24 for six. A type present in the newer edition but
    // not declared as added would upset this sum, though the loops above would miss it.
    EXPECT_EQ(stara.Typy.size() + TypyDodaneW2021().size() + 4 * OperacjeDodaneW2021().size(), nowa.Typy.size());
    // The appended fields belong to records both editions register.
    for (const WpisDodanegoPola& p : PolaDodaneW2021())
        EXPECT_TRUE(stara.Typ(p.Typ)) << p.Typ << "." << p.Pole;
    // The print status the newer edition appends.
    auto nowe = Literaly(nowa).at("StatusDrukuEnumeracja");
    // The new status must come last. The enumerators are matched to literals by position, so one
    // put in the middle would shift the literals after it; with the last one removed, the rest
    // must equal the older list in order.
    EXPECT_EQ(nowe.back(), "ELEKTRONIZOWANY");
    nowe.pop_back();
    EXPECT_EQ(nowe, kEnumeracjeZla.at("StatusDrukuEnumeracja"));
}

// Runs the table check on sound editions, then on copies spoiled in one way each, and follows the
// fault through registration and program start. Registration is state shared by the process, so
// the order of the steps matters: the failing attempts come first and the successful one last.
TEST(ZusEdycje, ChecksAtRegistration)
{
    // The types the members of one operation use, as its tables name them
    // (the request's paging, sort and filter conditions with their columns,
    // operators and directions; the reply's result and print statuses).
    EXPECT_EQ(TypyCzlonkow(EdycjaZla(), "pobierzStatusyDrukowZla"),
              (std::vector<std::string>{"DrukZlaKolumnyEnumeracja", "OperatorAndOrEnum", "OperatorEnum",
                                        "SortowanieEnumeracja", "StatusDrukuEnumeracja", "docTypeRef_DrukZlaFiltrowanie",
                                        "docTypeRef_DrukZlaFiltrowanieWarunek", "docTypeRef_DrukZlaSortowanieWarunek",
                                        "docTypeRef_Rezultat", "docTypeRef_StatusDruku", "docTypeRef_Stronicowanie",
                                        "pobierzStatusyDrukowZla2", "pobierzStatusyDrukowZlaResponse2"}));
    // An operation the edition does not know gives an empty list and not an exception.
    EXPECT_EQ(TypyCzlonkow(EdycjaZla(), "nieMaTakiej"), std::vector<std::string>{});

    // The starting point for the cases below: unspoiled tables report nothing, so a fault found
    // there comes from the change the case made.
    EXPECT_EQ(SprawdzEdycje(EdycjaZla()), std::vector<std::string>{});
    EXPECT_EQ(SprawdzEdycje(Edycja2021()), std::vector<std::string>{});

    // Each case pairs a change to the tables with the full list of faults expected from it. The
    // changes are captureless lambdas held as function pointers, and they work on a copy made for
    // the case.
    const struct {
        const char* przypadek;
        void (*psuj)(EdycjaKanalu&);
        std::vector<std::string> bledy;
    } przypadki[] = {
        {"type twice", [](EdycjaKanalu& e) { e.Typy.push_back(*e.Typ("docTypeRef_Rezultat")); },
         {"typ docTypeRef_Rezultat zarejestrowany dwa razy"}},
        {"operation without its reply",
         [](EdycjaKanalu& e) {
             // Removes the reply's class but leaves the operation in the port, so the check has to
             // work out the missing name from the operation.
             std::erase_if(e.Typy, [](const WpisTypu& t) { return std::string(t.Typ) == "usunSesjeResponse2"; });
         },
         {"brak typu usunSesjeResponse2 operacji usunSesje"}},
        {"list item of an unregistered type",
         [](EdycjaKanalu& e) { e.ElementyList.push_back({"brakTypu2", "Lista", "Array_Of_x", "X"}); },
         {"element listy Lista niezarejestrowanego typu brakTypu2"}},
        {"member of an unregistered type",
         [](EdycjaKanalu& e) {
             // This type is used by a member of the request and is not one of the operation's own
             // four, so it is found only by following the members.
             std::erase_if(e.Typy, [](const WpisTypu& t) {
                 return std::string(t.Typ) == "docTypeRef_NotyfikujAnulowanieZlaIn";
             });
         },
         {"typ docTypeRef_NotyfikujAnulowanieZlaIn członka operacji notyfikujAnulowanieZla niezarejestrowany"}},
        {"literal twice", [](EdycjaKanalu& e) {
             // The list gets the same literal at both positions, so a reader could not tell from
             // "ASC" which value was meant.
             for (WpisEnumeracji& en : e.Enumeracje)
                 if (std::string(en.Typ) == "SortowanieEnumeracja")
                     en.Wartosci = kPowtorzone;
         },
         {"wartość ASC dwa razy w wyliczeniu SortowanieEnumeracja"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        // A fresh edition for each case keeps the faults from adding up.
        EdycjaKanalu e = EdycjaZla();
        p.psuj(e);
        // The whole list is compared, so a change that set off a second message would fail as
        // well.
        EXPECT_EQ(SprawdzEdycje(e), p.bledy);
        try {
            // The same fault must stop registration with an exception whose text names the edition
            // and then the fault. If the call returns, ADD_FAILURE marks the test as failed.
            ZarejestrujEdycje(e);
            ADD_FAILURE() << "registered";
        } catch (const qel::Error& err) {
            EXPECT_EQ(std::string(err.what()), "Interfejs kanału ZUS zla: " + p.bledy.front());
        }
    }
    // None of the failed attempts may leave an entry behind. The list belongs to the process, so
    // this also requires that nothing registered an edition earlier in the same program.
    EXPECT_EQ(ZarejestrowaneEdycje(), std::vector<std::string>{});

    // At start the fault is the program's start-up error, not a crash.
    auto interaction = std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true);
    auto previous = qel::SetUserInteraction(interaction);
    EdycjaKanalu zepsuta = EdycjaZla();
    // Uses the first case by position; the message expected below is that of "type twice", so this
    // case has to stay at the front of the table.
    przypadki[0].psuj(zepsuta);
    EXPECT_FALSE(ZarejestrujPrzyStarcie(zepsuta));
    qel::SetUserInteraction(previous);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Błąd przy starcie programu: Interfejs kanału ZUS zla: "
                                                            "typ docTypeRef_Rezultat zarejestrowany dwa razy"});
    EXPECT_EQ(ZarejestrowaneEdycje(), std::vector<std::string>{});
    ZarejestrujEdycjeZla();
    // Registering the same edition a second time must neither fail nor list it twice. From here on
    // the edition stays registered for the rest of the program.
    ZarejestrujEdycjeZla();
    EXPECT_EQ(ZarejestrowaneEdycje(), std::vector<std::string>{"zla"});
}

// The same content written with each edition's names: the common fields are
// byte-identical, a field only the newer edition has is left out of the
// older one's request, and the older edition writes none of the newer one's
// operations.
TEST(ZusEdycje, CommonRequestsAreWrittenAlikeByBothEditions)
{
    // One record is built per call and written with the three editions, whose expected texts stand
    // side by side in each case.
    const EdycjaKanalu nowsza = Edycja2021();
    const EdycjaKanalu zla = EdycjaZla();
    const EdycjaKanalu zus2020 = EdycjaZus2020();
    struct Przypadek {
        const char* przypadek;
        // Takes the edition as its argument, so the record is filled by the same code each time
        // and a difference in the text can only come from the edition's tables.
        std::function<std::string(const EdycjaKanalu&)> zapisz;
        std::string nowsza;
        std::string zla;
        std::string zus2020;
    };
    // The closing tag is left off so that a case can add the licence number before it. The
    // statement's own markup appears as &lt;, &gt; and &amp;, which shows that it is sent as text
    // and not as nested elements.
    const std::string kLogowanie = "<zus:zalogujPodpisem><PodpisaneOswiadczenie>&lt;O&gt;Tak &amp; nie&lt;/O&gt;"
                                   "</PodpisaneOswiadczenie><MetodaWeryfikacji>ePuap</MetodaWeryfikacji>";
    const std::string kDruki =
        "<zus:pobierzStatusyDrukowZla><IdSesji>S1</IdSesji><Stronicowanie><RekordyOd>1</RekordyOd><LiczbaRekordow>50"
        "</LiczbaRekordow></Stronicowanie><Sortowanie><WarunekSortowania><Kolumna>SeriaNumer</Kolumna><Kierunek>DESC"
        "</Kierunek></WarunekSortowania></Sortowanie><Filtrowanie><WarunekFiltrowania><Kolumna>Status</Kolumna>"
        "<Operator>isEmpty</Operator></WarunekFiltrowania><LogiczneZlaczenieWarunkow>AND</LogiczneZlaczenieWarunkow>"
        "</Filtrowanie></zus:pobierzStatusyDrukowZla>";
    const std::vector<Przypadek> przypadki = {
        {"zalogujPodpisem",
         [](const EdycjaKanalu& e) {
             zalogujPodpisem r;
             r.PodpisaneOswiadczenie = "<O>Tak & nie</O>";
             r.MetodaWeryfikacji = MetodaUwierzytelnienia::ePuap;
             return ZapiszZadanie(e, "zalogujPodpisem", r);
         },
         kLogowanie + "</zus:zalogujPodpisem>", kLogowanie + "</zus:zalogujPodpisem>",
         kLogowanie + "</zus:zalogujPodpisem>"},
        {"zalogujPodpisem with the licence number",
         [](const EdycjaKanalu& e) {
             zalogujPodpisem r;
             r.PodpisaneOswiadczenie = "<O>Tak & nie</O>";
             r.MetodaWeryfikacji = MetodaUwierzytelnienia::ePuap;
             // The older 40-operation edition drops this value without an error, while the other
             // two write it after the common fields.
             r.NumerPrawaWykonywaniaZawodu = "1234567";
             return ZapiszZadanie(e, "zalogujPodpisem", r);
         },
         kLogowanie + "<NumerPrawaWykonywaniaZawodu>1234567</NumerPrawaWykonywaniaZawodu></zus:zalogujPodpisem>",
         kLogowanie + "</zus:zalogujPodpisem>",
         kLogowanie + "<NumerPrawaWykonywaniaZawodu>1234567</NumerPrawaWykonywaniaZawodu></zus:zalogujPodpisem>"},
        {"pobierzPlatnikowUbezpieczonego with place and date",
         [](const EdycjaKanalu& e) {
             pobierzPlatnikowUbezpieczonego r;
             r.IdSesji = "S1";
             r.Ubezpieczony = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
             r.Ubezpieczony->Pesel = "80010112345";
             // The two fields separate all three editions: the newest writes both, the
             // 45-operation edition only MiejsceUbezpieczenia, and the 40-operation edition
             // neither.
             r.MiejsceUbezpieczenia = "PL";
             r.DataWystawieniaZla = "2024-03-05";
             return ZapiszZadanie(e, "pobierzPlatnikowUbezpieczonego", r);
         },
         "<zus:pobierzPlatnikowUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony><MiejsceUbezpieczenia>PL</MiejsceUbezpieczenia><DataWystawieniaZla>2024-03-05"
         "</DataWystawieniaZla></zus:pobierzPlatnikowUbezpieczonego>",
         "<zus:pobierzPlatnikowUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony></zus:pobierzPlatnikowUbezpieczonego>",
         "<zus:pobierzPlatnikowUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
         "</Ubezpieczony><MiejsceUbezpieczenia>PL</MiejsceUbezpieczenia></zus:pobierzPlatnikowUbezpieczonego>"},
        {"pobierzSlownikPrzyczynAnulowania on a day",
         [](const EdycjaKanalu& e) {
             pobierzSlownikPrzyczynAnulowania r;
             r.IdSesji = "S1";
             // Known to the newest edition alone, so both older texts end after IdSesji.
             r.DataObowiazywania = "2021-01-31";
             return ZapiszZadanie(e, "pobierzSlownikPrzyczynAnulowania", r);
         },
         "<zus:pobierzSlownikPrzyczynAnulowania><IdSesji>S1</IdSesji><DataObowiazywania>2021-01-31"
         "</DataObowiazywania></zus:pobierzSlownikPrzyczynAnulowania>",
         "<zus:pobierzSlownikPrzyczynAnulowania><IdSesji>S1</IdSesji></zus:pobierzSlownikPrzyczynAnulowania>",
         "<zus:pobierzSlownikPrzyczynAnulowania><IdSesji>S1</IdSesji></zus:pobierzSlownikPrzyczynAnulowania>"},
        {"pobierzStatusyDrukowZla sorted and filtered",
         [](const EdycjaKanalu& e) {
             pobierzStatusyDrukowZla r;
             r.IdSesji = "S1";
             r.Stronicowanie = std::make_unique<docTypeRef_Stronicowanie>();
             r.Stronicowanie->RekordyOd = 1;
             r.Stronicowanie->LiczbaRekordow = 50;
             r.Sortowanie =
                 docTypeRef_DrukZlaSortowanie{{DrukZlaKolumnyEnumeracja::SeriaNumer, SortowanieEnumeracja::DESC}};
             auto f = std::make_unique<docTypeRef_DrukZlaFiltrowanie>();
             f->WarunekFiltrowania.emplace_back();
             f->WarunekFiltrowania.back().Kolumna = DrukZlaKolumnyEnumeracja::Status;
             // This operator takes no operand, and no value is set, so the expected text has none.
             // LogiczneZlaczenieWarunkow is not set either, yet it is written as AND, the first
             // literal of its enumeration, because a plain enumeration field has no absent state.
             f->WarunekFiltrowania.back().Operator = OperatorEnum::isEmpty;
             r.Filtrowanie = std::move(f);
             return ZapiszZadanie(e, "pobierzStatusyDrukowZla", r);
         },
         kDruki, kDruki, kDruki},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        EXPECT_EQ(p.zapisz(nowsza), p.nowsza);
        EXPECT_EQ(p.zapisz(zla), p.zla);
        EXPECT_EQ(p.zapisz(zus2020), p.zus2020);
        // The channel's published description is of the 40 common operations
        // without the fields added later: the older edition's request is
        // valid against it.
        qel::SoapRequest r;
        r.Namespaces = ZusNamespaces(ZusKanalUstawienia{});
        // Only the oldest edition's text is checked here, as the other two may carry fields the
        // description does not declare.
        r.BodyXml = p.zla;
        EXPECT_EQ(qel::test::ValidateZusEnvelope(qel::SoapClient::Envelope(r)), std::vector<std::string>{});
    }
    // The newer edition's table writes what the registration's own writer writes.
    zalogujPodpisem r;
    r.PodpisaneOswiadczenie = "<O>Tak & nie</O>";
    r.MetodaWeryfikacji = MetodaUwierzytelnienia::ePuap;
    r.NumerPrawaWykonywaniaZawodu = "1234567";
    // The licence number is set on purpose, so the comparison includes a field that the oldest
    // edition would leave out.
    EXPECT_EQ(ZapiszZadanie(nowsza, "zalogujPodpisem", r), ZapiszZadanie("zalogujPodpisem", r));

    pobierzDaneAsystentow2 asystenci;
    asystenci.IdSesji = "S1";
    EXPECT_EQ(ZapiszZadanie(nowsza, "pobierzDaneAsystentow", asystenci),
              "<zus:pobierzDaneAsystentow><IdSesji>S1</IdSesji></zus:pobierzDaneAsystentow>");
    // An operation missing from the port is an error, in contrast to a missing field, which is
    // left out silently. The message names both the edition and the operation.
    try {
        ZapiszZadanie(zla, "pobierzDaneAsystentow", asystenci);
        ADD_FAILURE() << "written";
    } catch (const qel::Error& err) {
        EXPECT_EQ(std::string(err.what()), "Interfejs kanału ZUS zla nie ma operacji pobierzDaneAsystentow");
    }
    EXPECT_EQ(ZapiszZadanie(zus2020, "pobierzDaneAsystentow", asystenci),
              "<zus:pobierzDaneAsystentow><IdSesji>S1</IdSesji></zus:pobierzDaneAsystentow>");
    // The 45-operation edition stands between the other two: it has the assistant operations but
    // not pobierzListeZlaPodobnych.
    try {
        ZapiszZadanie(zus2020, "pobierzListeZlaPodobnych", pobierzListeZlaPodobnych2{});
        ADD_FAILURE() << "written";
    } catch (const qel::Error& err) {
        EXPECT_EQ(std::string(err.what()), "Interfejs kanału ZUS zus_2020 nie ma operacji pobierzListeZlaPodobnych");
    }
}

// Every operation of the 40-operation edition is written by the one writer
// with either older edition's names to the bytes the newer edition writes
// for the same (empty) request; the assistant operations only by the
// 45-operation and the newer edition.
TEST(ZusEdycje, EachOlderOperationWritesTheNewerEditionsBytes)
{
    const EdycjaKanalu zla = EdycjaZla();
    const EdycjaKanalu nowsza = Edycja2021();
    const EdycjaKanalu zus2020 = EdycjaZus2020();
    // The 45-operation edition leaves out the records not assigned.
    const auto bezNil = [](const std::string& s) {
        // Turns the registration writer's text into what the 45-operation edition should write by
        // cutting out the nil elements. For pobierzSeriaNumerZla it removes <in xsi:nil="true"/>
        // and leaves an empty request element. The pattern accepts letters only, so a nil element
        // with a digit or a prefix in its name would stay.
        return std::regex_replace(s, std::regex("<[A-Za-z]+ xsi:nil=\"true\"/>"), "");
    };
    for (const std::string& op : kPortZla) {
        SCOPED_TRACE(op);
        const Proba proba = kProby.at(op);
        // The text from the overload without an edition serves as the reference for all three, so
        // the newer edition's table is tested here as well.
        const std::string rejestracja = proba(nowsza, false).rejestracja;
        EXPECT_EQ(proba(zla, false).zapis, rejestracja);
        EXPECT_EQ(proba(nowsza, false).zapis, rejestracja);
        EXPECT_EQ(proba(zus2020, false).zapis, bezNil(rejestracja));
        // rfind with position 0 looks only at the start of the text, so this means "begins with".
        EXPECT_EQ(rejestracja.rfind("<zus:" + op + ">", 0), 0u) << rejestracja;
        // The closing tag is the name plus seven characters, six for "</zus:" and one for ">". For
        // usunSesje that makes the last 16 characters.
        EXPECT_EQ(rejestracja.substr(rejestracja.size() - op.size() - 7), "</zus:" + op + ">");
    }
    for (const char* op : {"pobierzDaneAsystentow", "usunUprawnienieAsystentaDoMiejsca",
                           "przywrocUprawnienieAsystentaDoMiejsca", "pobierzUprawnieniaAsystentaDoMiejsc",
                           "pobierzListeLekarzyAsystenta"}) {
        SCOPED_TRACE(op);
        const Proba proba = kProby.at(op);
        EXPECT_EQ(proba(zus2020, false).zapis, bezNil(proba(nowsza, false).rejestracja));
        // The exception comes from writing, the first step after the empty record is made, so no
        // text is produced.
        EXPECT_THROW(proba(zla, false), qel::Error);
    }
}

// The 45-operation edition against the channel's tables: its port in slot
// order, its counts of classes, lists, enumerations and text types, the
// print statuses without ELEKTRONIZOWANY, and what it lacks of the newer one.
TEST(ZusEdycje, FortyFiveOperationEdition)
{
    // This order differs from kPortZla beyond the added operations: nadajSeriaNumerZla, for
    // instance, comes before pobierzOswiadczenie here and after it there. The list is therefore
    // written out in full and not derived.
    const std::vector<std::string> port = {
        "zalogujPodpisem", "notyfikujAnulowanieZla", "sprawdzMozliwoscElektronizacji", "pobierzDanePlatnika",
        "sprawdzMozliwoscAnulowania", "pobierzListePrzetworzonychZlaLekarza", "pobierzAdresyPlacowek",
        "pobierzSlownikPrzyczynUniewaznienia", "pobierzUprawnieniaNaDzien", "pobierzStatusyDrukowZla",
        "pobierzDaneAsystentow", "pobierzIdentyfikatorDokumentu", "pobierzListeZlaUbezpieczonego", "pobierzKodChoroby",
        "walidujDokumenty", "usunUprawnienieAsystentaDoMiejsca", "rezerwujSeriaNumerZla", "nadajSeriaNumerZla",
        "pobierzOswiadczenie", "pobierzSeriaNumerZla", "sprawdzMozliwoscUniewaznienia", "pobierzListePowiazanychZla",
        "przywrocUprawnienieAsystentaDoMiejsca", "pobierzSlownikPrzyczynAnulowania", "pobierzListeBiezacychZlaLekarza",
        "pobierzOpisChoroby", "pobierzListePr4Ubezpieczonego", "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument",
        "pobierzUprawnieniaAsystentaDoMiejsc", "pobierzUppDlaDokumentu", "pobierzDaneLekarza", "wyslijWniosek",
        "pobierzDaneUbezpieczonego", "pobierzSzczegolyZlaBiezace", "pobierzLiterowyKodChoroby",
        "pobierzMiejsceWykonywaniaZawodu", "walidujWniosek", "pobierzCzlonkowRodzinyUbezpieczonego", "usunSesje",
        "pobierzListeLekarzyAsystenta", "wyslijDokumenty", "pobierzSlownikKodowPokrewienstwa",
        "pobierzPlatnikowUbezpieczonego", "sprawdzProfilRehabilitacji",
    };
    const EdycjaKanalu e = EdycjaZus2020();
    EXPECT_EQ(e.Nazwa, "zus_2020");
    EXPECT_EQ(e.Kodowanie, "UTF-8");
    EXPECT_EQ(std::vector<std::string>(e.Operacje.begin(), e.Operacje.end()), port);
    EXPECT_EQ(SprawdzEdycje(e), std::vector<std::string>{});

    std::map<RodzajTypu, int> ile;
    std::set<std::string> teksty;
    for (const WpisTypu& t : e.Typy) {
        ++ile[t.Rodzaj];
        if (t.Rodzaj == RodzajTypu::Tekst)
            teksty.insert(t.NazwaXml);
    }
    // Comparing whole maps also catches a kind that should not occur, since it would add a key.
    // The 17 enumerations and 12 text types match the sizes of kEnumeracjeZla and kTekstyZla,
    // which are compared by content just below.
    EXPECT_EQ(ile, (std::map<RodzajTypu, int>{
                       {RodzajTypu::Klasa, 234}, {RodzajTypu::Lista, 34}, {RodzajTypu::Enumeracja, 17},
                       {RodzajTypu::Tekst, 12}}));
    EXPECT_EQ(teksty, kTekstyZla);
    EXPECT_EQ(Literaly(e), kEnumeracjeZla);

    // Each of its operations has its four classes; the similar-certificate
    // and duplicate "2" records are not there, the assistants' are.
    for (const std::string& op : port)
        for (const std::string& k : {op, op + "2", op + "Response", op + "Response2"})
            EXPECT_NE(e.Typ(k), nullptr) << k;
    // Absence is checked by name because a count alone would not show one type standing in for
    // another.
    for (const char* brak : {"pobierzListeZlaPodobnych2", "docTypeRef_ZlaPodobne", "docTypeRef_Dokument2", "KEDU2"})
        EXPECT_EQ(e.Typ(brak), nullptr) << brak;
    for (const char* jest : {"docTypeRef_DaneAsystenta", "docTypeRef_LekarzAsystenta",
                             "Array_Of_docTypeRef_UprawnienieAsystentaDoMiejsca",
                             "Array_Of_docTypeRef_LekarzAsystenta"})
        EXPECT_NE(e.Typ(jest), nullptr) << jest;
}

// One request of every operation of each edition, every field the edition has
// filled in, is written with the edition's names, read back by its reader with
// equal content and valid against the edition's schema written from its
// tables (the newer edition: the published description, and for the requests
// carrying its appended fields the schema of those requests).
TEST(ZusEdycje, EveryRequestReadsBackAndValidates)
{
    const EdycjaKanalu edycje[] = {EdycjaZla(), EdycjaZus2020(), Edycja2021()};
    // Keyed by the edition's own name. The at() lookup throws for an unknown name, so an edition
    // added to the array needs its count here too.
    const std::map<std::string, std::size_t> ile = {{"zla", 40}, {"zus_2020", 45}, {"zus_2021", 46}};
    for (const EdycjaKanalu& e : edycje) {
        SCOPED_TRACE(e.Nazwa);
        EXPECT_EQ(e.Operacje.size(), ile.at(e.Nazwa));
        for (const char* op : e.Operacje) {
            SCOPED_TRACE(op);
            const auto proba = kProby.find(op);
            // Stops the test when an operation has no entry in kProby, since the iterator is
            // dereferenced next.
            ASSERT_NE(proba, kProby.end());
            const Zwrot z = proba->second(e, true);
            EXPECT_EQ(z.zapis.rfind(std::string("<zus:") + op + ">", 0), 0u) << z.zapis;
            // The filler creates every record the edition has, so a nil mark here means that a
            // member was missed or was written as absent.
            EXPECT_EQ(z.zapis.find("xsi:nil"), std::string::npos) << z.zapis;
            // Both sides are lists of "path=value" lines, so a failure shows which field was lost
            // or changed. Values are compared after decoding, which covers the escaping of "<",
            // "&" and the letter outside ASCII.
            EXPECT_EQ(z.odczytane, z.wyslane) << z.zapis;
            // Reading back alone would not notice a name that writer and reader both have wrong,
            // as they share the edition's table; the schema is an independent witness.
            EXPECT_EQ(Problemy(e, op, z.zapis), std::vector<std::string>{}) << z.zapis;
        }
    }
}

// The requests of every operation left empty, as the all-operations tables
// write them. The 45-operation edition writes no member that is not assigned,
// so each of its empty requests is valid. The other editions write a required
// record left empty nil and a required list empty; their tables let neither
// (only the "in" of pobierzSeriaNumerZla is nillable), so exactly the
// requests with a required record or a list of one or more are refused, and
// the published description of the newer edition also refuses the empty
// texts of its restricted tax number, date and disease codes.
TEST(ZusEdycje, EmptyRequestsAgainstTheEditionsSchemas)
{
    const std::set<std::string> kZWymaganymRekordem = {
        "notyfikujAnulowanieZla", "pobierzDanePlatnika", "pobierzListePrzetworzonychZlaLekarza",
        "pobierzStatusyDrukowZla", "pobierzListeZlaUbezpieczonego", "pobierzKodChoroby", "nadajSeriaNumerZla",
        "pobierzListePowiazanychZla", "pobierzListeBiezacychZlaLekarza", "pobierzListePr4Ubezpieczonego",
        "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument", "pobierzUppDlaDokumentu", "pobierzDaneUbezpieczonego",
        "pobierzSzczegolyZlaBiezace", "pobierzLiterowyKodChoroby", "pobierzCzlonkowRodzinyUbezpieczonego",
        "wyslijDokumenty", "pobierzPlatnikowUbezpieczonego",
    };
    // Starts from the common set and adds three requests without a required record, which only the
    // published description refuses because of their empty texts.
    std::set<std::string> nowszaOdrzuca = kZWymaganymRekordem;
    nowszaOdrzuca.insert({"pobierzAdresyPlacowek", "pobierzOpisChoroby", "sprawdzProfilRehabilitacji"});
    const struct {
        EdycjaKanalu edycja;
        std::set<std::string> odrzucone;
    } przypadki[] = {
        {EdycjaZla(), kZWymaganymRekordem},
        {EdycjaZus2020(), {}},
        {Edycja2021(), nowszaOdrzuca},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.edycja.Nazwa);
        std::set<std::string> odrzucone;
        for (const char* op : p.edycja.Operacje) {
            SCOPED_TRACE(op);
            // The request is not filled, so its texts are empty and its pointers and optionals
            // hold nothing.
            const Zwrot z = kProby.at(op)(p.edycja, false);
            // Even a request the schema refuses must read back unchanged: a record written as nil
            // comes back as a null pointer, and one left out comes back the same way.
            EXPECT_EQ(z.odczytane, z.wyslane) << z.zapis;
            // Only an edition with this flag promises to leave out unassigned members; the others
            // may write nil, so they are not held to it.
            if (p.edycja.WszystkieOpcjonalne) {
                EXPECT_EQ(z.zapis.find("xsi:nil"), std::string::npos) << z.zapis;
            }
            // Gathers the refused operations instead of failing at once. Comparing the sets then
            // shows both a request refused unexpectedly and one accepted that should have been
            // refused.
            if (!Problemy(p.edycja, op, z.zapis).empty())
                odrzucone.insert(op);
        }
        EXPECT_EQ(odrzucone, p.odrzucone);
    }
    // Left empty, the login's statement and the series-and-number input.
    const EdycjaKanalu zus2020 = EdycjaZus2020();
    // The same empty record gives two texts: the 45-operation edition leaves "in" out, and the
    // 40-operation edition writes it as nil.
    EXPECT_EQ(ZapiszZadanie(zus2020, "pobierzSeriaNumerZla", pobierzSeriaNumerZla2{}),
              "<zus:pobierzSeriaNumerZla></zus:pobierzSeriaNumerZla>");
    EXPECT_EQ(ZapiszZadanie(EdycjaZla(), "pobierzSeriaNumerZla", pobierzSeriaNumerZla2{}),
              "<zus:pobierzSeriaNumerZla><in xsi:nil=\"true\"/></zus:pobierzSeriaNumerZla>");
}

// The 45-operation edition's reply of pobierzListeLekarzyAsystenta holds one
// doctor, not a list: a reply written from its tables validates and reads
// into the edition's own record; two doctors are not that edition's reply.
TEST(ZusEdycje, FortyFiveOperationReplyOfTheAssistantsDoctors)
{
    // The ampersand is written escaped here and expected as a plain "&" in the record, so the
    // reader's decoding is covered.
    const std::string kLekarz =
        "<LekarzeAsystenta><ImiePierwsze>Anna</ImiePierwsze><Nazwisko>Nowak &amp; syn</Nazwisko><NPWZ>1234567</NPWZ>"
        "</LekarzeAsystenta>";
    const std::string kRezultat = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";
    const std::string jeden = "<zus:pobierzListeLekarzyAsystentaResponse>" + kLekarz + kRezultat +
                              "</zus:pobierzListeLekarzyAsystentaResponse>";
    // The reply is validated before it is read, so the reader is tested on a text that the
    // edition's schema accepts.
    EXPECT_EQ(qel::test::ValidateZusBody("kanal_zus_2020.xsd", jeden), std::vector<std::string>{});
    const EdycjaKanalu zus2020 = EdycjaZus2020();
    xmlNode* element = nullptr;
    Doc doc = Przyjety(jeden, element);
    ASSERT_NE(element, nullptr);
    // This edition has a record of its own because the field holds a single doctor and not a list.
    // Its kTyp is still the common name, which is why the lines below start without "2020".
    pobierzListeLekarzyAsystentaResponse2020 r;
    CzytajOdpowiedz(zus2020, element, r);
    EXPECT_EQ(Zrzuc(r), (std::vector<std::string>{
                            "pobierzListeLekarzyAsystentaResponse2.LekarzeAsystenta.ImiePierwsze=Anna",
                            "pobierzListeLekarzyAsystentaResponse2.LekarzeAsystenta.Nazwisko=Nowak & syn",
                            "pobierzListeLekarzyAsystentaResponse2.LekarzeAsystenta.NPWZ=1234567",
                            "pobierzListeLekarzyAsystentaResponse2.Rezultat.KodBledu=0",
                            "pobierzListeLekarzyAsystentaResponse2.Rezultat.OpisBledu=OK",
                        }));

    // Every member optional: an empty reply reads with neither.
    Doc pusty = Przyjety("<zus:pobierzListeLekarzyAsystentaResponse/>", element);
    // The second call has moved element into the document held by pusty. The read from the
    // 40-operation edition at the end uses it again, so pusty must live until then.
    ASSERT_NE(element, nullptr);
    pobierzListeLekarzyAsystentaResponse2020 brak;
    CzytajOdpowiedz(zus2020, element, brak);
    EXPECT_EQ(Zrzuc(brak), (std::vector<std::string>{"pobierzListeLekarzyAsystentaResponse2.LekarzeAsystenta brak",
                                                     "pobierzListeLekarzyAsystentaResponse2.Rezultat brak"}));
    EXPECT_EQ(qel::test::ValidateZusBody("kanal_zus_2020.xsd", "<zus:pobierzListeLekarzyAsystentaResponse/>"),
              std::vector<std::string>{});

    // The newer edition's list of two is not this edition's reply.
    const std::string dwa = "<zus:pobierzListeLekarzyAsystentaResponse>" + kLekarz + kLekarz + kRezultat +
                            "</zus:pobierzListeLekarzyAsystentaResponse>";
    // Expects at least one problem without fixing its text, which comes from the schema validator.
    EXPECT_NE(qel::test::ValidateZusBody("kanal_zus_2020.xsd", dwa), std::vector<std::string>{});
    // The same body passes against the published description, where the field is a list. The
    // refusal above is thus due to the edition's schema and not to badly built XML.
    EXPECT_EQ(qel::test::ValidateZusEnvelope([&] {
                  qel::SoapRequest q;
                  q.Namespaces = ZusNamespaces(ZusKanalUstawienia{});
                  q.BodyXml = dwa;
                  return qel::SoapClient::Envelope(q);
              }()),
              std::vector<std::string>{});

    // The 40-operation edition has no such reply.
    try {
        // The edition lacks the type itself, and the message says so; the content of the element
        // does not matter for it.
        pobierzListeLekarzyAsystentaResponse2020 zla;
        CzytajOdpowiedz(EdycjaZla(), element, zla);
        ADD_FAILURE() << "read";
    } catch (const qel::Error& err) {
        EXPECT_EQ(std::string(err.what()),
                  "Interfejs kanału ZUS zla nie ma typu pobierzListeLekarzyAsystentaResponse2");
    }
}

// What the reader of an edition refuses or leaves: a literal outside its
// enumerations, a request type it lacks, a field only the newer edition has.
TEST(ZusEdycje, ReadingARequestWithAnEdition)
{
    const EdycjaKanalu zla = EdycjaZla();
    xmlNode* element = nullptr;
    Doc doc = Przyjety("<zus:zalogujPodpisem><PodpisaneOswiadczenie>P</PodpisaneOswiadczenie><MetodaWeryfikacji>"
                       "ePuap</MetodaWeryfikacji><NumerPrawaWykonywaniaZawodu>1234567</NumerPrawaWykonywaniaZawodu>"
                       "</zus:zalogujPodpisem>",
                       element);
    ASSERT_NE(element, nullptr);
    zalogujPodpisem2 logowanie;
    // The text holds the licence number, but this edition has no such field. The reader passes
    // over the element without an error and the optional stays empty, shown as "brak".
    CzytajZadanie(zla, element, logowanie);
    EXPECT_EQ(Zrzuc(logowanie), (std::vector<std::string>{"zalogujPodpisem2.PodpisaneOswiadczenie=P",
                                                          "zalogujPodpisem2.MetodaWeryfikacji=#1",
                                                          "zalogujPodpisem2.NumerPrawaWykonywaniaZawodu brak"}));
    zalogujPodpisem2 nowsza;
    // Reading the same element with the newer edition finds the number, which proves that it was
    // in the text and that the edition's table made the difference.
    CzytajZadanie(Edycja2021(), element, nowsza);
    EXPECT_EQ(*nowsza.NumerPrawaWykonywaniaZawodu, "1234567");

    Doc obcy = Przyjety("<zus:zalogujPodpisem><PodpisaneOswiadczenie>P</PodpisaneOswiadczenie><MetodaWeryfikacji>"
                        "haslo</MetodaWeryfikacji></zus:zalogujPodpisem>",
                        element);
    // An unknown literal is refused and not replaced by a default. The message gives the value,
    // the element and the enumeration; the narrower exception type is caught, so an error of
    // another kind would escape and fail the test.
    try {
        zalogujPodpisem2 r;
        CzytajZadanie(zla, element, r);
        ADD_FAILURE() << "read";
    } catch (const ZusBladOdpowiedzi& err) {
        EXPECT_EQ(std::string(err.what()), "Odpowiedź usługi ZUS: wartość \"haslo\" elementu MetodaWeryfikacji nie jest "
                                           "wartością wyliczenia MetodaUwierzytelnienia");
    }
    // The element is still a login request, but the type asked for decides the outcome: the
    // edition does not register pobierzDaneAsystentow2, so reading ends with an error that names
    // the type.
    try {
        pobierzDaneAsystentow2 r;
        CzytajZadanie(zla, element, r);
        ADD_FAILURE() << "read";
    } catch (const qel::Error& err) {
        EXPECT_EQ(std::string(err.what()), "Interfejs kanału ZUS zla nie ma typu pobierzDaneAsystentow2");
    }
}
