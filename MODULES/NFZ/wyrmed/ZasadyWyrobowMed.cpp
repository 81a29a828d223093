/*
 * Turns plain values of the medical-device orders form into decisions: which states hold, which
 * pages and controls show, which messages and which SQL statement to use. The state names built by
 * StanyFormyWyrobowMed are the vocabulary of the conditions in AkcjeWyrobowMed, so a name changed
 * in one must be changed in the other. The viewer functions unpack a one-file archive through
 * PlikZArchiwumNFZ, and parse XML into a document that is freed when the function ends.
 * PlikRoboczyWyrMed holds a file on disk for as long as the object lives.
 */
#include "ZasadyWyrobowMed.h"

#include "BrokerKoperty.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSoap.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"
#include "QelZip.h"

#include <libxml/tree.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <sstream>

namespace qel {

namespace {

// Blanks around the flag are ignored, so "T " counts as set; an empty text or a small "t" does
// not.
bool T(const std::string& v) { return Trim(v) == "T"; }

constexpr const char* kBrakPlikuWArchiwum = "Brak lub więcej niż 1 plików w archiwum";

using DocPtr = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The returned pointer owns the tree: every xmlNode taken from it is dead once it goes, so callers
// copy the texts out before they return.
DocPtr Wczytaj(const std::string& xml) { return DocPtr(ParseOutsideXml(xml, XmlLoadLimits{}), xmlFreeDoc); }

// A null node and a missing attribute both give an empty text, so callers can join the results
// without checks.
std::string Atrybut(xmlNode* n, const char* nazwa)
{
    return n ? SoapAttribute(n, nazwa).value_or(std::string()) : std::string();
}

// Looks at direct children only and returns the first match. Names are compared without their
// prefix, and text nodes between elements are skipped; a null parent gives null.
xmlNode* Dziecko(xmlNode* n, const char* nazwa)
{
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && SoapLocalName(c) == nazwa)
            return c;
    return nullptr;
}

} // namespace

StanyWyrobowMed StanyFormyWyrobowMed(const WierszeWyrobowMed& w)
{
    // The order's own columns count only together with this flag, so texts left over without a
    // current order cannot switch a state on. EDIT, JESTKRYTERIUMWYKAZ and the log states describe
    // other things and are not tied to it.
    const bool jest = w.jestDok;
    const bool wyslany = jest && T(w.wyslany);
    const bool anulowany = jest && T(w.anulowany);
    const bool anulowanie = jest && Trim(w.anulowano) == "A";
    // DOWYSLANIA covers two sends: an order not yet sent, and the cancellation of a sent one. With
    // wyslany "T" and anulowano "A" it holds until anulowany becomes "T"; with wyslany "T" and
    // anulowano empty it does not hold.
    return {
        {"JESTDOK", jest},
        {"EDIT", w.edycja},
        {"WYSLANY", wyslany},
        {"PRZYJETY", jest && T(w.przyjety)},
        {"POBRANYDOK", jest && T(w.pobranyDok)},
        {"ANULOWANY", anulowany},
        {"JESTPDF", jest && w.jestPdf},
        {"JESTWERYFIKACJA", jest && w.jestWeryfikacja},
        {"JESTKRYTERIUMWYKAZ", w.jestKryteriumWykaz},
        {"JESTKRYTERIUM", jest && w.jestKryterium},
        {"OSTATNIAWERSJA", jest && w.ostatniaWersja},
        {"ANULOWANIE", anulowanie},
        {"DOWYSLANIA", jest && (!wyslany || (anulowanie && !anulowany))},
        {"JESTWYSYLKA", w.jestWysylka},
        {"JESTBLADWYSYLKI", w.jestWysylka && !Trim(w.bledy).empty()},
    };
}

const std::vector<AkcjaWyrobowMed>& AkcjeWyrobowMed()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. Captions do not identify an action: actUsun and actUsunKryterium are both "Usuń".
    // actWersjaPlus asks for WYSLANY with !PRZYJETY, the case in which WynikWymianyWyrMed tells
    // the user to make a new version.
    static const std::vector<AkcjaWyrobowMed> akcje = {
        {"actNowy", "&Nowy", "[FORM]\n!EDIT\n[USER]\nNEW"},
        {"actWersjaPlus", "Wersja + 1",
         "[FORM]\nJESTDOK\n!EDIT\nWYSLANY\n!PRZYJETY\nOSTATNIAWERSJA\n!ANULOWANIE\n[USER]\nNEW"},
        {"actZapisz", "&Zapisz", "[FORM]\nEDIT\n[USER]\nEDIT"},
        {"actAnuluj", "&Anuluj", "[FORM]\nEDIT"},
        {"actUsun", "Usuń", "[FORM]\nJESTDOK\n!EDIT\n!WYSLANY\nOSTATNIAWERSJA\n[USER]\nNEW"},
        {"actWyslij", "Wyślij", "[FORM]\nJESTDOK\n!EDIT\nDOWYSLANIA\nOSTATNIAWERSJA\n[USER]\nNEW"},
        {"actPobierzStatus", "Pobierz status",
         "[FORM]\nJESTDOK\n!EDIT\nOSTATNIAWERSJA\nWYSLANY\nPRZYJETY\n!ANULOWANY\n[USER]\nEDIT"},
        {"actWeryfikuj", "Weryfikuj",
         "[FORM]\nJESTDOK\n!EDIT\nOSTATNIAWERSJA\nWYSLANY\nPRZYJETY\n!ANULOWANY\n[USER]\nEDIT"},
        {"actPobierzDokument", "Pobierz dokument",
         "[FORM]\nJESTDOK\nPRZYJETY\n!POBRANYDOK\n!ANULOWANIE\n!ANULOWANY\n[USER]\nNEW"},
        {"actAnulujDokument", "Anuluj dokument", "[FORM]\nJESTDOK\nWYSLANY\nPRZYJETY\n!EDIT\n!ANULOWANIE\n[USER]\nNEW"},
        {"actPokazKomunikat", "Pokaż wysłany komunikat", "[FORM]\nJESTWYSYLKA"},
        {"actPokazOdpowiedz", "Pokaż odpowiedź NFZ", "[FORM]\nJESTWYSYLKA"},
        {"actPokazZlecenie", "Pokaż wysłane zlecenie", "[FORM]\nJESTWYSYLKA"},
        {"actPokazBledy", "Pokaż błędy wysyłki", "[FORM]\nJESTBLADWYSYLKI"},
        {"actPokazDokument", "Pokaż dokument", "[FORM]\nJESTWYSYLKA\nWYSLANY\nPRZYJETY\nJESTPDF\n!EDIT"},
        {"actPokazWeryfikacje", "Pokaż weryfikację", "[FORM]\nJESTWYSYLKA\nWYSLANY\nJESTWERYFIKACJA\n!EDIT"},
        {"actDopisz", "Dopisz",
         "[FORM]\nJESTDOK\n!WYSLANY\nJESTKRYTERIUMWYKAZ\nOSTATNIAWERSJA\n!ANULOWANIE\n[USER]\nEDIT"},
        {"actUsunKryterium", "Usuń", "[FORM]\nJESTDOK\n!WYSLANY\nJESTKRYTERIUM\nOSTATNIAWERSJA\n!ANULOWANIE\n[USER]\nEDIT"},
        {"actKodPrzedmiotu", "Kod przedmiotu", "[FORM]\nJESTDOK\n!PRZYJETY\nOSTATNIAWERSJA\n!ANULOWANIE\n[USER]\nEDIT"},
        {"actCanEdit", "", "[FORM]\nJESTDOK\n!WYSLANY\nOSTATNIAWERSJA\n!ANULOWANIE\n[USER]\nEDIT"},
        {"actCanEditAnulowanie", "", "[FORM]\nJESTDOK\nOSTATNIAWERSJA\nANULOWANIE\n!ANULOWANY\n[USER]\nEDIT"},
        {"actGridEnabled", "", "[FORM]\n!EDIT"},
    };
    return akcje;
}

// The name must match exactly. An unknown one raises an error instead of returning a substitute,
// so a misspelt action name shows up at its first use.
const AkcjaWyrobowMed& AkcjaWyrobowMedNazwana(const std::string& nazwa)
{
    for (const AkcjaWyrobowMed& a : AkcjeWyrobowMed())
        if (nazwa == a.nazwa)
            return a;
    throw Error("Brak akcji " + nazwa);
}

StronyWyrobuMed StronyRodzajuWyrobuMed(const std::string& rodzaj)
{
    // The page flags start false and each branch sets only its own, while wybrana is set in every
    // branch, so there is a page to select even for an empty or unknown kind.
    StronyWyrobuMed s;
    const std::string r = Trim(rodzaj);
    if (r == "O") {
        s.okulary = true;
        s.wybrana = "tsOkulary";
    } else if (r == "W") {
        s.wyrob = s.uzasadnienie = s.dodatkowe = true;
        s.wybrana = "tsWyrob";
    } else {
        s.wybrana = "tsPusta";
    }
    return s;
}

PolaWyrobuMed PolaWyrobuMedWidoczne(const std::string& rodzajZaopatrzenia, const std::string& anulowano,
                                    const std::string& trybAnulowania)
{
    PolaWyrobuMed p;
    const std::string r = Trim(rodzajZaopatrzenia);
    p.ilosc = r == "P";
    p.kontynuacja = p.iloscNaMiesiac = p.iloscMiesiecy = p.odMiesiaca = r == "M";
    p.anulowanie = Trim(anulowano) == "A";
    // The mode alone is not enough: a "C" left in the row shows no period unless anulowano is also
    // "A".
    p.okresAnulowania = p.anulowanie && Trim(trybAnulowania) == "C";
    return p;
}

std::vector<std::string> WynikWymianyWyrMed(WymianaWyrMed wymiana, int wynik, const std::string& blad,
                                            const std::string& wykazBledow)
{
    // Result 0 is decided first, and the problem list is then ignored even if it holds lines.
    if (wynik == 0)
        return {"Błąd wysyłki : " + blad};
    std::vector<std::string> problemy;
    std::stringstream s(wykazBledow);
    // Blank lines are dropped, so a list made only of line breaks counts as no problems and a send
    // is reported as accepted.
    for (std::string linia; std::getline(s, linia);)
        if (!Trim(linia).empty())
            problemy.push_back(linia);
    if (wymiana == WymianaWyrMed::Wyslanie) {
        if (problemy.empty())
            return {"Zlecenie wysłano i zostało przyjęte do NFZ"};
        std::vector<std::string> linie = {"Zlecenie zostało przyjęte do NFZ z błędami",
                                          "Należy utworzyć nową wersję zlecenia, poprawić i ponownie wysłać", ""};
        linie.insert(linie.end(), problemy.begin(), problemy.end());
        return linie;
    }
    if (!problemy.empty())
        return problemy;
    switch (wymiana) {
    case WymianaWyrMed::Status:
        return {"Status pobrano"};
    case WymianaWyrMed::Weryfikacja:
        return {"Weryfikację pobrano"};
    // Sends have returned above, so this branch serves the document exchange.
    default:
        return {"Dokument pobrano"};
    }
}

bool UprawnienieWyrobowMed(const std::string& kod)
{
    const std::string k = Trim(kod);
    if (k.empty())
        return false;
    // Splitting at the semicolons compares whole codes: "47IB" is found, while "47I" or
    // "47IB;47IW" is not, though a plain substring search would accept both. Letter case matters.
    std::stringstream s(kUprawnieniaWyrobowMed);
    for (std::string c; std::getline(s, c, ';');)
        if (c == k)
            return true;
    return false;
}

// Each condition is added together with its values, in the order its placeholders appear, so the
// parameter list lines up with the statement. Code "p.01" and name "but orto" give three
// conditions and six values: "p.01%", "P.01%", "%but%", "%BUT%", "%orto%", "%ORTO%".
ZapytanieWyrobowMed ZapytanieWyrobow(const std::string& kod, const std::string& nazwa, const std::string& kryterium)
{
    ZapytanieWyrobowMed z;
    std::vector<std::string> warunki;
    const std::string k = Trim(kod);
    if (!k.empty()) {
        warunki.push_back("(KOD_PRZEDM LIKE :kod OR UPPER(KOD_PRZEDM) LIKE :kodwielkie)");
        z.parametry.push_back(Variant(k + "%"));
        z.parametry.push_back(Variant(UpperCase(k) + "%"));
    }
    int n = 0;
    for (const std::string& slowo : SplitString(Trim(nazwa), " ")) {
        if (Trim(slowo).empty())
            continue;
        // The counter moves only for words that are not blank, so doubled spaces leave no gaps and
        // each word gets its own pair of parameter names.
        const std::string i = IntToStr(++n);
        warunki.push_back("(NAZWA LIKE :nazwa" + i + " OR UPPER(NAZWA) LIKE :nazwawielkie" + i + ")");
        z.parametry.push_back(Variant("%" + Trim(slowo) + "%"));
        z.parametry.push_back(Variant("%" + UpperCase(Trim(slowo)) + "%"));
    }
    const std::string kr = Trim(kryterium);
    if (!kr.empty()) {
        warunki.push_back("KRYTERIA LIKE :kryterium");
        // The semicolons keep numbers whole: "%;7;%" does not match ";3;17;", where a bare "%7%"
        // would.
        z.parametry.push_back(Variant("%;" + kr + ";%"));
    }
    z.sql.push_back("SELECT * FROM WYR_MED_SLOWNIK");
    // The first condition present opens the WHERE, whichever it is; with none, the statement lists
    // the whole dictionary.
    for (std::size_t i = 0; i < warunki.size(); ++i)
        z.sql.push_back((i == 0 ? "WHERE " : "  AND ") + warunki[i]);
    z.sql.push_back("ORDER BY KOD_PRZEDM");
    return z;
}

std::string PlikZArchiwumNFZ(const std::string& zip)
{
    // A blob that is no zip and a zip without exactly one file end in the same message, so callers
    // need not tell them apart.
    if (!IsZipArchive(zip))
        throw Error(kBrakPlikuWArchiwum);
    std::optional<std::string> plik = UnpackSingleEntry(zip);
    if (!plik)
        throw Error(kBrakPlikuWArchiwum);
    return *plik;
}

std::string ZlecenieZKomunikatu(const std::string& request)
{
    DocPtr doc = Wczytaj(request);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* stream = nfzbroker::ElementZPrefiksem(root, "brok", "stream");
    if (!stream)
        throw Error("Brak wysłanego zlecenia w komunikacie");
    // The element's text is base64 of a zip; blanks and line breaks around it are trimmed before
    // decoding.
    return PlikZArchiwumNFZ(DecodeBase64(Trim(SoapText(stream))));
}

WeryfikacjaWyrMed OdczytajWeryfikacje(const std::string& zip)
{
    WeryfikacjaWyrMed w;
    // The unpacked text is stored before it is examined, so the result carries the XML whatever
    // the outcome.
    w.xml = PlikZArchiwumNFZ(zip);
    DocPtr doc = Wczytaj(w.xml);
    xmlNode* weryfikacja = XmlNodeByPath(xmlDocGetRootElement(doc.get()), "zlecenie.weryfikacja");
    // The outcome is still Inna here, as it also stays when neither result element is found below.
    if (!weryfikacja)
        return w;
    if (Dziecko(weryfikacja, "wynik-pozytywny")) {
        w.wynik = WeryfikacjaWyrMed::Wynik::Pozytywna;
    } else if (xmlNode* negatywny = Dziecko(weryfikacja, "wynik-negatywny")) {
        w.wynik = WeryfikacjaWyrMed::Wynik::Negatywna;
        for (xmlNode* c = negatywny->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && SoapLocalName(c) == "problem")
                w.problemy.push_back(Atrybut(c, "kod-problemu-zlecenia") + " : " + Atrybut(c, "opis"));
    }
    return w;
}

PlikRoboczyWyrMed::PlikRoboczyWyrMed(const std::string& katalog, const std::string& rozszerzenie,
                                     const std::string& bajty)
{
    // The counter is shared by all objects and atomic, so two threads never get the same number;
    // the process id separates running copies of the program.
    static std::atomic<unsigned> licznik{0};
    std::string k = katalog;
    if (!k.empty() && k.back() != '/')
        k += '/';
    // With directory "/tmp/qel", extension ".pdf" and process 4711 the first file is
    // "/tmp/qel/WyrobMedyczny_4711_1.pdf". An empty directory gives a path relative to the current
    // one.
    sciezka_ = k + "WyrobMedyczny_" + std::to_string(::getpid()) + "_" + std::to_string(++licznik) + rozszerzenie;
    // If this throws, the constructor has not finished and the destructor does not run, so a file
    // already standing under that name is not deleted.
    nfzbroker::NowyPlikRoboczy(sciezka_, bajty);
}

// The object must outlive any viewer that still has to open the path. The result of unlink is
// ignored, so a file already gone is no error.
PlikRoboczyWyrMed::~PlikRoboczyWyrMed() { ::unlink(sciezka_.c_str()); }

} // namespace qel
