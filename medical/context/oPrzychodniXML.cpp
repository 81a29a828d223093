// The outpatient visit record: the node builders of the visit context
// (shared with the hospital histories, which pass visit number 0) and the
// office's whole document.
#include "EdytorMemo.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "PodmiotyNazwy.h"
#include "QelText.h"
#include "dDokumenty.h"
#include "dHistoria.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"
#include "oVovarevared.h"
#include "oXML.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace qel {

namespace {

DataSetField& Pole(TQelClientDataSet& ds, const std::string& nazwa) { return ds.FieldByName(nazwa); }

// Null reads as 0, so the builders can pass an unset date on without testing it first.
TDateTime Czas(TQelClientDataSet& ds, const std::string& nazwa)
{
    DataSetField& f = Pole(ds, nazwa);
    return f.IsNull() ? 0 : f.AsDateTime();
}

std::string Memo(TQelClientDataSet& ds, const std::string& nazwa) { return TobjDaneWizyty::PoleMemoXML(ds, nazwa); }

std::string KodIOpis(const std::string& kod, const std::string& opis) { return TobjDaneWizyty::KodIOpisXML(kod, opis); }

// The Active test comes first, so a dataset that was not opened counts as having no rows.
bool Wiersze(TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

TQelMemoEditObject* Edytor(TobjDaneWizyty& o, const char* nazwa) { return o.EdytorMemoXML(nazwa); }

// The tooth attributes in their fixed order: permanent teeth by quadrant,
// then milk teeth.
const std::vector<std::string>& Zeby()
{
    // Built once, on first use: 4 quadrants with 8 permanent teeth and then 4 with 5 milk teeth,
    // 52 names from "LD_1" to "PG_V". Each name serves both as the memo field read and as the
    // attribute written in PacjentDoXML, so changing one changes both.
    static const std::vector<std::string> zeby = [] {
        std::vector<std::string> z;
        static const char* const cwiartki[] = {"LD", "LG", "PD", "PG"};
        for (const char* c : cwiartki)
            for (int i = 1; i <= 8; ++i)
                z.push_back(std::string(c) + "_" + std::to_string(i));
        static const char* const mleczne[] = {"I", "II", "III", "IV", "V"};
        for (const char* c : cwiartki)
            for (const char* m : mleczne)
                z.push_back(std::string(c) + "_" + m);
        return z;
    }();
    return zeby;
}

} // namespace

// Tests the connection by asking for a provider and giving it back at once. An Error counts as
// "not connected"; other exceptions pass through to the caller.
bool BazaDokumentowPodlaczona(TdmSystem& system)
{
    // Only a connected documents database gives a provider.
    TQelSqlProvider* p = nullptr;
    try {
        p = system.NewProvider(true);
    } catch (const Error&) {
        return false;
    }
    system.FreeProvider(p);
    return true;
}

// Closed memo, missing field and null value all give an empty string, so an older or partly filled
// record does not stop the document from being built.
std::string TobjDaneWizyty::PoleMemoXML(TQelClientDataSet& AMemo, const std::string& APole)
{
    if (!AMemo.Active())
        return {};
    DataSetField* f = AMemo.FindField(APole);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

std::string TobjDaneWizyty::KodIOpisXML(const std::string& AKod, const std::string& AOpis)
{
    const std::string k = Trim(AKod), o = Trim(AOpis);
    // With one part missing the other stands alone, without the separator: a code "X" and no
    // description give "X", and two blanks give an empty string.
    if (k.empty() || o.empty())
        return k + o;
    return k + " : " + o;
}

// Returns null when no editor is registered under that name. The builders hand the pointer to
// AddFromMemo without testing it, just as ProceduryWizytyDoXML hands over a plain null.
TQelMemoEditObject* TobjDaneWizyty::EdytorMemoXML(const char* ANazwa)
{
    auto* m = GetQelObjectAs<ModulNazwany<TQelMemoEditObject>>(ANazwa);
    return m ? m->modul : nullptr;
}

// A blank code, an absent dictionary source and a code not in the dictionary all give an empty
// text, so an unknown code leaves no trace in the attribute unless the caller writes the code
// itself.
std::string TobjDaneWizyty::SlownikXML(const std::string& sekcja, const std::string& kod) const
{
    const std::string k = Trim(kod);
    if (!kontekst_.Params || k.empty())
        return {};
    return kontekst_.Params->ReadAsString(sekcja, k, "");
}

void TobjDaneWizyty::AudytDoXML(TQelXMLNode& ANode, TQelClientDataSet& ADataSet)
{
    // Person keys are turned into names through the shared Zapytanie(), so a caller should not
    // keep a result open there across this call. The builders loop over their own datasets for
    // that reason.
    ANode.AddUserData(ADataSet, [this](std::int64_t osoba) { return NazwaPodmiotuWZapytaniu(Zapytanie(), "P", osoba); });
}

// Works on the patient row currently open in the shared dmPacjenci(), with no key passed in, so
// the right patient has to be loaded before the call.
void TobjDaneWizyty::PacjentDoXML(TQelXMLNode& ANode, TQelMemoEditObject* AMemoEditObject, bool AStomatologia)
{
    TQelClientDataSet& p = dmPacjenci().Pacjenci;
    ANode.FieldByName("nazwisko").SetAsString(FieldText(p, "NAZWISKO"));
    ANode.FieldByName("imie").SetAsString(FieldText(p, "IMIE"));
    ANode.FieldByName("drugie-imie").SetAsString(FieldText(p, "DRUGIEIMIE"));
    ANode.FieldByName("pesel").SetAsString(FieldText(p, "PESEL"));
    ANode.FieldByName("plec").SetAsString(SlownikXML("Plec", FieldText(p, "PLEC")));
    ANode.FieldByName("miejsce-urodz").SetAsString(FieldText(p, "MIEJSCEURODZ"));
    ANode.FieldByName("data-urodz").SetAsDate(Czas(p, "DATAURODZENIA"));
    AudytDoXML(ANode, p);
    if (AStomatologia) {
        TQelClientDataSet& memo = dmPacjenci().PacjenciMemo;
        TQelXMLNode& s = ANode.NodeByName("stomatologia");
        for (const std::string& zab : Zeby()) {
            // Teeth without a code are left out. The code is written next to its description, so
            // it remains readable even when the dictionary has no entry for it.
            const std::string kod = Trim(Memo(memo, zab));
            if (!kod.empty())
                s.FieldByName(zab).SetAsString(kod + " - " + SlownikXML("Uzebienie", kod));
        }
        s.FieldByName("uzebienie-uwagi").SetAsMemo(Memo(memo, "Uzebienie_Uwagi"));
    }
    ANode.AddFromMemo(AMemoEditObject);
}

// Describes the row on which ds stands and does not move it; the caller owns the returned node.
// AMemoEditObject may be null, as it is for the list of procedures of a visit.
std::unique_ptr<TQelXMLNode> TobjDaneWizyty::ProceduraDoXML(TQelClientDataSet& ds, TQelMemoEditObject* AMemoEditObject)
{
    auto n = std::make_unique<TQelXMLNode>();
    n->FieldByName("kod-ICD9").SetAsString(FieldText(ds, "MKPM"));
    n->FieldByName("symbol").SetAsString(FieldText(ds, "SYMBOLPROCEDURY"));
    n->FieldByName("nazwa").SetAsString(FieldText(ds, "NAZWAPROCEDURY"));
    n->FieldByName("data-wykonania").SetAsDateTime(Czas(ds, "Data"));
    n->FieldByName("miejsce-wykonania").SetAsString(FieldText(ds, "NAZWAZAKLADU"));
    n->FieldByName("wykonujacy").SetAsString(Trim(FieldText(ds, "OSOBYNAZWISKO") + " " + FieldText(ds, "OSOBYIMIE")));
    const std::string typ = Trim(FieldText(ds, "TYPPROCEDURY"));
    n->FieldByName("typ-procedury").SetAsString(SlownikXML("TypyProcedur", typ));
    n->FieldByName("ilosc").SetAsInteger(FieldInt(ds, "ILOSC"));
    // Type "O" adds the operation details: times, team, anaesthesia and up to three diagnoses. The
    // start of the operation is the same "Data" field that is written above as the date of
    // performance.
    const bool operacja = typ == "O";
    if (operacja) {
        n->FieldByName("poczatek-operacji").SetAsDateTime(Czas(ds, "Data"));
        n->FieldByName("koniec-operacji").SetAsDateTime(Czas(ds, "Data_do"));
        n->FieldByName("asysta-1").SetAsString(FieldText(ds, "ZO_ASYSTA1_NazwImie"));
        n->FieldByName("asysta-2").SetAsString(FieldText(ds, "ZO_ASYSTA2_NazwImie"));
        n->FieldByName("pielegniarka").SetAsString(FieldText(ds, "ZO_PIELEGNIARKA_NazwImie"));
        n->FieldByName("anestezjolog").SetAsString(FieldText(ds, "ZO_ANESTEZJOLOG_NazwImie"));
        n->FieldByName("znieczulenie").SetAsString(SlownikXML("RodzajeZnieczulen", FieldText(ds, "Zo_zniecz_rodz")));
        n->FieldByName("znieczulenie-opis").SetAsString(FieldText(ds, "Zo_zniecz_opis"));
        n->FieldByName("znieczulenie-poczatek").SetAsDateTime(Czas(ds, "Zo_zniecz_od"));
        n->FieldByName("znieczulenie-koniec").SetAsDateTime(Czas(ds, "Zo_zniecz_do"));
        for (int i = 1; i <= 3; ++i) {
            const std::string k = std::to_string(i);
            n->FieldByName("rozpoznanie-" + k)
                .SetAsString(KodIOpis(FieldText(ds, "ZO_CHOROBAZAS" + k), FieldText(ds, "OpisChZas" + k)));
        }
    }
    AudytDoXML(*n, ds);
    // The operation type is tested a second time because the long texts come after the audit data,
    // while the operation's short attributes come before it.
    if (operacja)
        n->FieldByName("przebieg-operacji").SetAsMemo(FieldText(ds, "ZO_ROZPOZNANIE"));
    n->FieldByName("opis-procedury").SetAsMemo(FieldText(ds, "UWAGI"));
    n->AddFromMemo(AMemoEditObject);
    return n;
}

void TobjDaneWizyty::ProceduryWizytyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                          std::int64_t ADozodor, std::int64_t APobyt)
{
    HistoriaContext kontekst;
    kontekst.Formats = kontekst_.Formats;
    // A private history module is opened for the query, so the list shown in the office keeps its
    // row and its filter. The same is done for prescriptions, documents and referrals below.
    TdmHistoria historia(system_, kontekst);
    TQelOpenDataObject w;
    // The state and the key fields together form the query for WykazHistoriiOtworz and must be
    // complete before it is called.
    w.SetState("WYKAZBADAN");
    w.FieldByName("Pacjent").SetAsInteger(APacjent);
    w.FieldByName("Pobyt").SetAsInteger(APobyt);
    w.FieldByName("Wizyta").SetAsInteger(AWizyta);
    w.FieldByName("Dozodor").SetAsInteger(ADozodor);
    historia.WykazHistoriiOtworz(w);
    TQelClientDataSet& ds = historia.WykazHistorii;
    // With no rows the method leaves before any node is created, so the document has no empty
    // "Wykonane-procedury" element.
    if (!Wiersze(ds))
        return;
    auto wykonane = std::make_unique<TQelXMLNode>();
    for (ds.First(); !ds.Eof(); ds.Next())
        wykonane->AddNode("Procedura", ProceduraDoXML(ds, nullptr));
    ANode.AddNode("Wykonane-procedury", std::move(wykonane));
}

// Turns two datasets, prescription headers and their items, into a two-level tree. The loop runs
// over the items and looks up the header when the prescription key changes.
void TobjDaneWizyty::ReceptyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                  std::int64_t AZaklad, std::int64_t APobyt)
{
    ReceptyContext kontekst;
    kontekst.Formats = kontekst_.Formats;
    kontekst.Variables = kontekst_.Variables;
    kontekst.Params = kontekst_.Params;
    TdmRecepty recepty(system_, kontekst);
    TQelOpenDataObject w;
    w.FieldByName("Pacjent").SetAsInteger(APacjent);
    w.FieldByName("Pobyt").SetAsInteger(APobyt);
    w.FieldByName("Wizyta").SetAsInteger(AWizyta);
    w.FieldByName("Zaklad").SetAsInteger(AZaklad);
    w.FieldByName("TylkoReceptyBiezacegoZakladu").SetAsBoolean(true);
    w.FieldByName("WarunkiReceptPacjenta").SetAsInteger(0);
    recepty.ReceptyPacjentaOtworz(w, false, "", true, false, false);
    TQelClientDataSet& h = recepty.NaglowekRecepty;
    TQelClientDataSet& r = recepty.Recepty;
    // The headers decide whether the section exists: with none the parent is left untouched.
    if (!Wiersze(h))
        return;
    auto wystawione = std::make_unique<TQelXMLNode>();
    TQelXMLNode* recepta = nullptr;
    std::int64_t poprzednia = 0;
    if (r.Active())
        for (r.First(); !r.Eof(); r.Next()) {
            const std::int64_t klucz = FieldInt(r, "RECEPTA");
            // Items of one prescription are expected next to each other. Keys 7, 7, 9 give two
            // "Recepta" nodes with two items and one; a key returning after another would open a
            // second node for the same prescription. Testing the pointer as well makes the first
            // item open a node even if its key equals the initial 0.
            if (!recepta || klucz != poprzednia) {
                poprzednia = klucz;
                if (!h.Locate("KLUCZ", {Variant(klucz)}))
                    continue;
                auto n = std::make_unique<TQelXMLNode>();
                n->FieldByName("Typ").SetAsString(FieldText(h, "OpisTypu"));
                n->FieldByName("Numer").SetAsString(FieldText(h, "NUMER"));
                n->FieldByName("Lekarz").SetAsString(FieldText(h, "OsobyNazwImie"));
                n->FieldByName("Data-wystawienia").SetAsDate(Czas(h, "DATAWYSTAWIENIA"));
                n->FieldByName("Data-realizacji").SetAsDate(Czas(h, "DATAREALIZACJI"));
                n->FieldByName("Uprawnienia").SetAsString(FieldText(h, "UPRAWNIENIA"));
                n->FieldByName("Platnik").SetAsString(FieldText(h, "KASACHORYCH"));
                n->FieldByName("Cito").SetAsString(FieldText(h, "CITO"));
                // The plain pointer is taken before ownership moves to the parent, because n is
                // empty afterwards; later items are added through it.
                recepta = n.get();
                wystawione->AddNode("Recepta", std::move(n));
            }
            auto p = std::make_unique<TQelXMLNode>();
            p->FieldByName("nazwa").SetAsString(FieldText(r, "NAZWAIOPIS"));
            p->FieldByName("ilosc").SetAsString(FieldText(r, "ILOSC"));
            p->FieldByName("JM").SetAsString(SlownikXML("JednostkiMiaryLekow", FieldText(r, "JM")));
            AudytDoXML(*p, r);
            p->FieldByName("dawkowanie").SetAsMemo(FieldText(r, "DAWKOWANIE"));
            recepta->AddNode("Pozycja-recepty", std::move(p));
        }
    ANode.AddNode("Wystawione-recepty", std::move(wystawione));
}

void TobjDaneWizyty::ZwolnieniaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                     std::int64_t AZaklad, std::int64_t APobyt)
{
    // Both the factory and its result may be empty, which means the program has no sick-leave
    // module; the document is then built without these entries.
    if (!UtworzModulZwolnien)
        return;
    std::unique_ptr<ModulZwolnien> modul = UtworzModulZwolnien();
    if (!modul)
        return;
    TQelOpenDataObject w;
    w.FieldByName("pacjent").SetAsInteger(APacjent);
    w.FieldByName("pobyt").SetAsInteger(APobyt);
    w.FieldByName("zaklad").SetAsInteger(AZaklad);
    w.FieldByName("wizyta").SetAsInteger(AWizyta);
    w.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(0);
    w.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(true);
    // The dataset comes from the module, so modul has to stay alive until the loop has finished.
    TQelClientDataSet* ds = modul->ZwolnieniaOtworz(w);
    if (!ds || !Wiersze(*ds))
        return;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto n = std::make_unique<TQelXMLNode>();
        n->FieldByName("Ubezpieczony").SetAsString(FieldText(*ds, "UbNazwiskoImie"));
        n->FieldByName("Pesel").SetAsString(FieldText(*ds, "UbPesel"));
        n->FieldByName("Lekarz").SetAsString(FieldText(*ds, "LekOpis"));
        n->FieldByName("nr-prawa-wyk-zawodu").SetAsString(FieldText(*ds, "LekSymbol"));
        n->FieldByName("od-dnia").SetAsDate(Czas(*ds, "ODDNIA"));
        n->FieldByName("do-dnia").SetAsDate(Czas(*ds, "DODNIA"));
        n->FieldByName("dni").SetAsInteger(FieldInt(*ds, "Dni"));
        n->FieldByName("w-szpitalu").SetAsInteger(FieldInt(*ds, "SZPITAL"));
        n->FieldByName("Choroba").SetAsString(FieldText(*ds, "CHOROBA"));
        n->FieldByName("Wskazanie").SetAsString(SlownikXML("ZwolnieniaWskazania", FieldText(*ds, "WSKAZANIA")));
        for (int i = 1; i <= 4; ++i)
            n->FieldByName("Kod" + std::to_string(i)).SetAsString(FieldText(*ds, "KOD" + std::to_string(i)));
        AudytDoXML(*n, *ds);
        // Unlike prescriptions and procedures, these entries go straight under ANode with no
        // enclosing element, so several "Zwolnienie" nodes can stand side by side.
        ANode.AddNode("Zwolnienie", std::move(n));
    }
}

// ADokumentyPacjenta is the key that ties documents to a visit; the office passes the visit's
// ID_NFZ here and not the visit number given to the other builders.
void TobjDaneWizyty::DokumentyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AZaklad,
                                    std::int64_t ADokumentyPacjenta)
{
    TdmDokumenty dokumenty(system_);
    // The folder type is chosen before TeczkiOtworz, since it belongs to the selection that call
    // makes.
    dokumenty.SetTypTeczek("M");
    TQelOpenDataObject w;
    w.FieldByName("pacjent").SetAsInteger(APacjent);
    w.FieldByName("zaklad").SetAsInteger(AZaklad);
    w.FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(ADokumentyPacjenta);
    w.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(0);
    w.FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(true);
    dokumenty.TeczkiOtworz(w);
    TQelClientDataSet& ds = dokumenty.Dokumenty;
    if (!Wiersze(ds))
        return;
    // Checked once before the loop, as each check asks for a new provider. Without the documents
    // database the rows are still listed, with their descriptions but without a digest, and no
    // attempt is made to open their content.
    const bool bazaDokumentow = BazaDokumentowPodlaczona(system_);
    auto rozne = std::make_unique<TQelXMLNode>();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        auto n = std::make_unique<TQelXMLNode>();
        n->FieldByName("data").SetAsDate(Czas(ds, "DATA"));
        n->FieldByName("numer").SetAsString(FieldText(ds, "NUMER"));
        n->FieldByName("rodzaj").SetAsString(SlownikXML("RodzajeDokumentowMedycznych", FieldText(ds, "PODRODZAJ")));
        n->FieldByName("nazwa").SetAsString(FieldText(ds, "OPIS"));
        // The digest is taken over the stored bytes as they are: a text
        // conversion would change any byte outside the code page.
        if (const std::int64_t tresc = FieldInt(ds, "KLUCZ_DOKUMENTU"); tresc > 0 && bazaDokumentow &&
                                                                      dokumenty.OtworzDaneDokumentu(tresc, false))
            n->FieldByName("skrot-dokumentu").SetAsString(Md5Base64(dokumenty.Dane.FieldByName("DANE").AsString()));
        AudytDoXML(*n, ds);
        n->FieldByName("tresc").SetAsMemo(FieldText(ds, "DANE"));
        rozne->AddNode("Dokument", std::move(n));
    }
    ANode.AddNode("dokumenty-rozne", std::move(rozne));
}

void TobjDaneWizyty::SkierowaniaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                      std::int64_t ADozodor, std::int64_t APobyt)
{
    ZleceniaProgramContext kontekst;
    kontekst.Params = kontekst_.Params;
    kontekst.Formats = kontekst_.Formats;
    kontekst.Variables = kontekst_.Variables;
    TdmZlecenia zlecenia(system_, kontekst);
    TQelOpenDataObject w;
    // As with the procedures, the state and these fields describe the query and have to be set
    // before ZleceniaOtworz reads them.
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(APacjent);
    w.FieldByName("Pobyt").SetAsInteger(APobyt);
    w.FieldByName("Dozodor").SetAsInteger(ADozodor);
    w.FieldByName("Wizyta").SetAsInteger(AWizyta);
    w.FieldByName("WarunkiZlecenDozodoru").SetAsInteger(3);
    w.FieldByName("RodzajZlecenDozodoru").SetAsInteger(0);
    w.FieldByName("TylkoZleceniaBiezacegoDozodoru").SetAsBoolean(true);
    zlecenia.ZleceniaOtworz(w, false);
    TQelClientDataSet& z = zlecenia.Zlecenia;
    if (!Wiersze(z))
        return;
    auto skierowania = std::make_unique<TQelXMLNode>();
    // Each order becomes one node: common attributes first, then details that depend on its type,
    // its notes and its procedures, and for type "L" the laboratory tests.
    for (z.First(); !z.Eof(); z.Next()) {
        auto n = std::make_unique<TQelXMLNode>();
        n->FieldByName("data-wystawienia").SetAsDateTime(Czas(z, "DATA"));
        n->FieldByName("rodzaj").SetAsString(FieldText(z, "OpisTypu"));
        n->FieldByName("na-kiedy").SetAsDateTime(Czas(z, "NA_KIEDY"));
        n->FieldByName("jednostka-wykonujaca").SetAsString(FieldText(z, "wyk_NazwaZakladu"));
        n->FieldByName("osoba-wykonujaca").SetAsString(FieldText(z, "Do_OsobyNazwImie"));
        n->FieldByName("rozpoznanie").SetAsString(FieldText(z, "CHOROBA"));
        n->FieldByName("rozpoznania-opis").SetAsString(FieldText(z, "OpisChoroby"));
        n->FieldByName("procedura").SetAsString(FieldText(z, "OpisProcedury"));
        AudytDoXML(*n, z);
        const std::string typ = Trim(FieldText(z, "TYP"));
        if (typ == "S") {
            TQelClientDataSet& m = zlecenia.ZleceniaMemo;
            // Pairs of XML attribute and memo field. Exporting another short field takes just a
            // new pair here; longer text belongs in the second table, whose values go through
            // SetAsMemo.
            static const char* const atrybuty[][2] = {
                {"specjalista-rodzaj", "Spc_rodzaj"},     {"specjalista-poradnia", "Spc_poradnia"},
                {"specjalista-pilnosc", "Spc_pilnosc"},   {"diagnostyka-pracownia", "Dgn_poradnia"},
                {"diagnostyka-pilnosc", "Dgn_pilnosc"},   {"szpital-nazwa", "Szp_nazwa"},
                {"szpital-adres", "Szp_adres"},           {"szpital-oddzial", "Szp_oddzial"},
                {"szpital-termin", "Szp_przyjecie"}};
            for (const auto& a : atrybuty)
                n->FieldByName(a[0]).SetAsString(Memo(m, a[1]));
            static const char* const teksty[][2] = {
                {"specjalista-cel", "Spc_cel"}, {"specjalista-wykonano", "Spc_wykonano"},
                {"diagnostyka-rodzaj", "Dgn_rodzaj"}, {"diagnostyka-cel", "Dgn_cel"},
                {"diagnostyka-wykonano", "Dgn_wykonano"}, {"szpital-opis", "Szp_opis"}};
            for (const auto& t : teksty)
                n->FieldByName(t[0]).SetAsMemo(Memo(m, t[1]));
        }
        n->FieldByName("tresc-uwagi").SetAsMemo(FieldText(z, "UWAGI"));
        // Called inside the loop because the procedures belong to the order on which z stands now;
        // the result has to be read before z moves on.
        zlecenia.OtwarcieProcedurZlecenia(true);
        TQelClientDataSet& pz = zlecenia.Procedury_zlecenia;
        if (pz.Active())
            for (pz.First(); !pz.Eof(); pz.Next()) {
                auto p = std::make_unique<TQelXMLNode>();
                p->FieldByName("nazwa").SetAsString(FieldText(pz, "OpisProcedury"));
                p->FieldByName("icd-9").SetAsString(FieldText(pz, "MKPM"));
                p->FieldByName("symbol").SetAsString(FieldText(pz, "Symbol"));
                p->FieldByName("tresc-uwagi").SetAsMemo(FieldText(pz, "UWAGI"));
                n->AddNode("procedura-zlecenia", std::move(p));
            }
        if (typ == "L") {
            // This laboratory module is the shared one, unlike the private modules used for the
            // other sections, so what is changed on it has to be put back.
            TdmLaboratorium& lab = dmLaboratorium();
            lab.OdczytZleceniaLab(FieldInt(z, "WYK_ZAKLAD"), FieldText(z, "DANE"));
            TQelClientDataSet& s = lab.SkladnikiZlecenia;
            // The filter is lifted so that the loop visits components which the current view
            // hides, and its previous state is restored after the loop.
            const bool filtrowane = s.Filtered();
            s.SetFiltered(false);
            TQelXMLNode* badanie = nullptr;
            std::string poprzedni;
            int pomiar = 0;
            for (s.First(); !s.Eof(); s.Next()) {
                const std::string ident = FieldText(s, "IdentProc");
                const bool cale = Pole(s, "WybranaProc").AsBoolean();
                // A new procedure identifier closes the previous test. The first row of a run
                // decides whether the test gets a node: if the procedure is not selected there,
                // badanie stays null and the components of that run are skipped.
                if (ident != poprzedni) {
                    poprzedni = ident;
                    badanie = nullptr;
                    if (cale) {
                        auto b = std::make_unique<TQelXMLNode>();
                        b->FieldByName("icd-9").SetAsString(ident);
                        b->FieldByName("nazwa").SetAsString(FieldText(s, "NazwaProc"));
                        badanie = b.get();
                        pomiar = 0;
                        n->AddNode("badanie", std::move(b));
                    }
                }
                // A component is written when it has an identifier and is selected itself. The
                // counter grows only for written ones, so numbers have no gaps: with the first and
                // third of three selected, the result is "pomiar-1" and "pomiar-2". It restarts
                // with each test node.
                if (badanie && cale && !Trim(FieldText(s, "IdentPojecia")).empty() &&
                    Pole(s, "WybranePojecie").AsBoolean())
                    badanie->FieldByName("pomiar-" + std::to_string(++pomiar)).SetAsString(FieldText(s, "NazwaPojecia"));
            }
            s.SetFiltered(filtrowane);
        }
        skierowania->AddNode("skierowanie", std::move(n));
    }
    ANode.AddNode("skierowania", std::move(skierowania));
}

// Builds the visit as a tree of nodes and turns it into text in one step at the end. XMLDoc is not
// touched before that, so an exception in one of the builders leaves the caller's document as it
// was.
std::string TobjPrzychodni::UtworzXMLWizytyWGabinecie(_xmlDoc* XMLDoc, bool APelnyDozodor, const std::string& AId)
{
    // Emptied first, so that a failure later on does not leave the text of an earlier visit in the
    // field.
    FieldByName("HistoriaChorobyXML").SetAsString("");
    TQelMemoEditObject* memoPacjent = Edytor(*this, "MemoEditPacjent");
    TQelMemoEditObject* memoBadanie = Edytor(*this, "MemoEditBadanie");
    TQelXMLNode root;
    TQelClientDataSet& rp = dmRuchPrzychodni().RuchPrzychodni;
    TQelClientDataSet& memo = dmRuchPrzychodni().RuchPrzychodniMemo;
    TQelClientDataSet& zaklad = zaklady().Zaklady;
    // The unit's data may be absent: its name is then written as empty and the tooth chart is left
    // out.
    const bool jestZaklad = Wiersze(zaklad);

    // Root.
    root.FieldByName("Id").SetAsString(AId.empty() ? "{" + NewGuidNoBraces() + "}" : AId);
    root.FieldByName("dozodor").SetAsString(jestZaklad ? FieldText(zaklad, "NAZWA") : std::string());
    root.FieldByName("rok-ksiegi-glownej").SetAsInteger(FieldInt(rp, "ROK"));
    root.FieldByName("nr-w-ksiedze-glownej").SetAsInteger(FieldInt(rp, "NUMER"));
    root.FieldByName("tryb-zgloszenia").SetAsString(SlownikXML("TrybZgloszenia", FieldText(rp, "PODSTAWA")));
    TQelClientDataSet& pobyt = dmPobyty().Pobyty;
    // A visit without an open stay has no reporting date, and 0 is passed in its place.
    root.FieldByName("data-zgloszenia").SetAsDateTime(Wiersze(pobyt) ? Czas(pobyt, "ZGL_DATA") : 0);
    root.FieldByName("data-przyjecia").SetAsDateTime(Czas(rp, "PRZ_DATA"));
    root.FieldByName("przyjmuje").SetAsString(FieldText(rp, "Prz_osoba_opis"));
    AudytDoXML(root, rp);

    // Patient, with the tooth chart in a dental office.
    const bool stomatologia = jestZaklad && Trim(FieldText(zaklad, "TYPODDZIALU")) == "D";
    PacjentDoXML(root.NodeByName("pacjent"), memoPacjent, stomatologia);

    TQelXMLNode& skierowanie = root.NodeByName("skierowanie");
    skierowanie.FieldByName("podstawa-przyjecia")
        .SetAsString(SlownikXML("PodstawaSwiadczeniaDozodoru", FieldText(rp, "PODSTAWA")));
    skierowanie.FieldByName("skierowanie-z-dnia").SetAsDate(Czas(rp, "SKR_DATA"));
    skierowanie.FieldByName("lekarz_kierujacy").SetAsString(FieldText(rp, "SKR_LEK_NI"));
    skierowanie.FieldByName("nr-prawa-wyk-zawodu").SetAsString(FieldText(rp, "SKR_LEK_NR"));
    skierowanie.FieldByName("informacja").SetAsString(FieldText(rp, "OpisInformacjiDlaKierujacego"));

    TQelXMLNode& rozpoznanie = root.NodeByName("rozpoznanie");
    rozpoznanie.FieldByName("Choroba-zasadnicza").SetAsString(KodIOpis(FieldText(rp, "CHOROBAZAS1"), FieldText(rp, "OpisChZas1")));
    // The short form keeps the main diagnosis, procedures, referrals and additional notes. The
    // full form adds the other diagnoses, the information card, the examination editor's content,
    // prescriptions, sick leave and documents.
    if (APelnyDozodor) {
        rozpoznanie.FieldByName("Kod-V-Y").SetAsString(KodIOpis(FieldText(rp, "CHOROBAZAS2"), FieldText(rp, "OpisChZas2")));
        rozpoznanie.FieldByName("Kod-dodatkowy")
            .SetAsString(KodIOpis(FieldText(rp, "CHOROBAZAS3"), FieldText(rp, "OpisChZas3")));
        for (int i = 1; i <= 3; ++i) {
            const std::string k = std::to_string(i);
            rozpoznanie.FieldByName("Choroba_wspolistniejaca-" + k)
                .SetAsString(KodIOpis(FieldText(rp, "CHOROBAWSP" + k), FieldText(rp, "OpisChWsp" + k)));
        }
        rozpoznanie.FieldByName("Rozpoznanie-opis").SetAsMemo(Memo(memo, "Rozpoznanie"));

        root.AddFromMemo(memoBadanie);
        TQelXMLNode& karta = root.NodeByName("karta-informacyjna");
        karta.FieldByName("wywiad").SetAsMemo(Memo(memo, "WywiadLekarski"));
        karta.FieldByName("badanie-lekarskie").SetAsMemo(Memo(memo, "BadanieLekarskie"));
        karta.FieldByName("wyniki-badan").SetAsMemo(Memo(memo, "WynikiBadan"));
        karta.FieldByName("leczenie").SetAsMemo(Memo(memo, "Leczenie"));
        karta.FieldByName("zalecenia").SetAsMemo(Memo(memo, "Zalecenia"));
        // The letter to the referring doctor is included only when the visit is marked "T";
        // without the mark its memo entries stay out of the document even if they are filled in.
        if (Trim(FieldText(rp, "INFORMACJADLAKIERUJACEGO")) == "T") {
            TQelXMLNode& info = root.NodeByName("informacja-dla-lekarza-kierujacego");
            // "1" and "2" choose their own sentences; any other value, including an empty one,
            // gives the statement that no specialist treatment is needed at present. The sentence
            // is therefore present whenever this section is.
            const std::string dalej = Trim(Memo(memo, "LK_skier_spec"));
            info.FieldByName("dalsze-leczenie")
                .SetAsString(dalej == "1"   ? "wymaga dalszego leczenia w poradni  specjalistycznej"
                             : dalej == "2" ? "wydano skierowanie na hospitalizację"
                                            : "nie wymaga aktualnie leczenia w  poradni specjalistycznej");
            info.FieldByName("dalsze-leczenie-gdzie").SetAsString(Memo(memo, "LK_skier_spec_gdzie"));
            info.FieldByName("opis-udzielonego-swiadczenia").SetAsMemo(Memo(memo, "LK_opis"));
            info.FieldByName("wskazowki-w-zakresie-diagnostyki").SetAsMemo(Memo(memo, "LK_wsk_diag"));
            info.FieldByName("wskazowki-w-zakresie-farmakoterapii").SetAsMemo(Memo(memo, "LK_wsk_farm"));
            info.FieldByName("wskazowki-inne").SetAsMemo(Memo(memo, "LK_wsk_inne"));
        }
    }

    // Serves two roles below: as the supervision key for procedures and referrals, and as the unit
    // key for prescriptions, sick leave and documents. Every argument is a 64-bit integer, so the
    // compiler will not notice two of them swapped.
    const std::int64_t dozodor = FieldByName("Dozodor").AsInteger();
    ProceduryWizytyDoXML(root, FPacjent, FWizyta, dozodor, FPobyt);
    if (APelnyDozodor) {
        ReceptyDoXML(root, FPacjent, FWizyta, dozodor, FPobyt);
        ZwolnieniaDoXML(root, FPacjent, FWizyta, dozodor, FPobyt);
        DokumentyDoXML(root, FPacjent, dozodor, FieldInt(rp, "ID_NFZ"));
    }
    SkierowaniaDoXML(root, FPacjent, FWizyta, dozodor, FPobyt);
    root.FieldByName("uwagi-dodatkowe").SetAsMemo(FieldText(rp, "UWAGI"));

    // The document: its old content goes, the tree is written under the root.
    const std::string tekst = TekstDokumentuXML(XMLDoc, "ambulatoryjna-historia-choroby", root);
    // The text is both stored on the visit object and returned, so code holding just the object
    // can read the last document that was built.
    FieldByName("HistoriaChorobyXML").SetAsString(tekst);
    return tekst;
}

} // namespace qel
