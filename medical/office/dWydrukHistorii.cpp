/*
 * Collects the data of the medical-history printout for one visit at a time: modules are opened by
 * the keys of the current visit row, and in-memory datasets are refilled from them.
 * PrzygotujWizyte drives the work, and its order matters. The sick leave is read through
 * WarunkiHistorii, and the attachments come from the documents and the examination record, so
 * those must be ready first. The drug administrations are opened separately and kept in step with
 * their warehouse items by an observer. The small lookups share query_, while
 * SkladnikiZleceniaDruk also serves as a work table when recommendations are gathered.
 */
#include "dWydrukHistorii.h"

#include "dDokumentyMagazynowe.h"

#include "PomiaryWizyty.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "WydrukHistorii.h"
#include "dDokumenty.h"
#include "dHistoria.h"
#include "dLaboratorium.h"
#include "dRecepty.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace qel {

namespace {

// Call it after the last AddField: CreateDataSet builds the dataset from the fields defined up to
// then.
void Pamiec(TQelClientDataSet& ds, const std::string& nazwa)
{
    ds.Name = nazwa;
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

// The picture kinds of documents: graphics, bitmaps and the numbered image formats.
bool RodzajObrazu(const std::string& z)
{
    // An empty kind fails each test before z[0] is read, and the size test keeps out longer codes:
    // "3" is a picture, "9" and "12" are not. The comparison is exact, so callers trim the field
    // first.
    return z == "G" || z == "B" || (z.size() == 1 && z[0] >= '0' && z[0] <= '8');
}

} // namespace

// The context is kept with its raw pointers, so the parameter lists and the laboratory module must
// outlive this object; Slownik and SkladnikiZlecenia use them long after construction.
TdmWydrukHistorii::TdmWydrukHistorii(TdmSystem& system, KontekstWydrukuHistorii kontekst)
    : system_(system), kontekst_(std::move(kontekst))
{
    RuchPrzychodniContext rc;
    rc.Formats = kontekst_.Formats;
    rc.Params = kontekst_.Params;
    ruch_ = std::make_unique<TdmRuchPrzychodni>(system_, rc);
    HistoriaContext hc;
    hc.Formats = kontekst_.Formats;
    hc.Params = kontekst_.Params;
    // Three instances of the same module, because the examination record, the procedures done and
    // the drug administrations are separate Historia datasets that must stay open side by side.
    badanie_ = std::make_unique<TdmHistoria>(system_, hc);
    procedury_ = std::make_unique<TdmHistoria>(system_, hc);
    farmakoterapia_ = std::make_unique<TdmHistoria>(system_, hc);
    farmakoterapia_->Historia.GetQelDataSetCustomState().WriteAsBoolean("STAN", "FARMAKOTERAPIA", true);
    ReceptyContext pc;
    pc.Formats = kontekst_.Formats;
    pc.Variables = kontekst_.Variables;
    pc.Params = kontekst_.Params;
    recepty_ = std::make_unique<TdmRecepty>(system_, pc);
    ZleceniaProgramContext zc;
    zc.Formats = kontekst_.Formats;
    zc.Params = kontekst_.Params;
    zc.Variables = kontekst_.Variables;
    zlecenia_ = std::make_unique<TdmZlecenia>(system_, zc);
    dokumenty_ = std::make_unique<TdmDokumenty>(system_);
    dokumenty_->SetTypTeczek("M");
    SwiadczeniaPacjentaContext sc;
    sc.Formats = kontekst_.Formats;
    sc.Params = kontekst_.Params;
    sc.Variables = kontekst_.Variables;
    swiadczenia_ = std::make_unique<TdmSwiadczeniaPacjenta>(system_, sc);
    DokumentyProgramContext mc;
    mc.Params = kontekst_.Params;
    mc.Variables = kontekst_.Variables;
    pozycjeLekow_ = std::make_unique<TdmDokumentyMagazynowe>(system_, mc);
    pozycjeLekow_->SetTypMaterialu("L");
    // Moves the administrations to the row whose KLUCZ equals the HISTORIA of the current drug
    // item. With the administrations on 40, an item with HISTORIA 57 causes a Locate to 57; a
    // second item with 57 finds it already current and does nothing. An item with no HISTORIA
    // leaves the position alone.
    obserwatorLekow_ = pozycjeLekow_->PozycjaObrotu.AddDataObserver([this] {
        TQelClientDataSet& pozycje = pozycjeLekow_->PozycjaObrotu;
        TQelClientDataSet& podania = farmakoterapia_->Historia;
        // The observer can be called while either dataset is closed or empty, and then there is
        // nothing to align.
        if (!pozycje.Active() || pozycje.IsEmpty() || !podania.Active() || podania.IsEmpty())
            return;
        const std::int64_t historia = FieldIntIfPresent(pozycje, "HISTORIA");
        if (historia > 0 && historia != FieldIntIfPresent(podania, "KLUCZ"))
            podania.Locate("KLUCZ", {Variant(historia)});
    });
    // The provider is obtained from the system and handed back in the destructor.
    provider_ = system_.NewProvider();
    query_.SetProvider(provider_);

    WarunkiBadan.SetState("WYKAZBADAN");
    WarunkiZlecen.SetState("DOZODORLEKARSKI");
    WarunkiFarmakoterapii.SetState("FARMAKOTERAPIA");

    RozpoznaniaHistorii.AddField("Choroba", TFieldType::ftString, 6);
    RozpoznaniaHistorii.AddField("Opis", TFieldType::ftMemo);
    Pamiec(RozpoznaniaHistorii, "Rozpoznania");
    ZaleceniaHistorii.AddField("Opis", TFieldType::ftMemo);
    Pamiec(ZaleceniaHistorii, "Zalecenia");
    Zalaczniki.AddField("Lp", TFieldType::ftInteger);
    Zalaczniki.AddField("Zawartosc", TFieldType::ftString, 1);
    // DodajZalacznik cuts the description to this same length; change the two together. The 80 of
    // Tyton below is paired with Pomiary in the same way.
    Zalaczniki.AddField("Opis", TFieldType::ftString, 100);
    Zalaczniki.AddField("Grafika", TFieldType::ftBlob);
    Pamiec(Zalaczniki, "Zalaczniki");
    for (const char* n : {"Skurczowe", "Rozkurczowe", "Puls", "Cukier", "Wzrost"})
        PomiaryPobytu.AddField(n, TFieldType::ftInteger);
    for (const char* n : {"Masa", "BMI", "Temperatura"})
        PomiaryPobytu.AddField(n, TFieldType::ftFloat);
    PomiaryPobytu.AddField("Arytmia", TFieldType::ftString, 10);
    PomiaryPobytu.AddField("Tyton", TFieldType::ftString, 80);
    Pamiec(PomiaryPobytu, "PomiaryPobytu");
    PolaSkladnikowZlecenia(SkladnikiZleceniaDruk);
    Pamiec(SkladnikiZleceniaDruk, "SkladnikiZlecLabor");
    Zwolnienia.AddField("Pacjent", TFieldType::ftInteger);
    Zwolnienia.AddField("ODDNIA", TFieldType::ftDateTime);
    Zwolnienia.AddField("DODNIA", TFieldType::ftDateTime);
    Zwolnienia.AddField("Dni", TFieldType::ftInteger);
    Pamiec(Zwolnienia, "Zwolnienia");
}

TdmWydrukHistorii::~TdmWydrukHistorii()
{
    // The observer captures this object and reads farmakoterapia_, so it is removed before the
    // members are destroyed.
    if (obserwatorLekow_ >= 0)
        pozycjeLekow_->PozycjaObrotu.RemoveDataObserver(obserwatorLekow_);
    // query_ is a member and outlives this body, so it is closed and detached first; otherwise it
    // would still point at a freed provider.
    query_.Close();
    query_.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

void TdmWydrukHistorii::OtworzFarmakoterapie()
{
    // The administrations are opened before the items, so that the observer already has rows to
    // locate when the items start reporting their current row.
    farmakoterapia_->HistoriaOtworz(WarunkiFarmakoterapii);
    pozycjeLekow_->PozycjaObrotuOtworz(WarunkiFarmakoterapii);
}

// Returns the first column of the first row, or an empty Variant when the query gives no row. The
// parameters fill the question marks in order.
Variant TdmWydrukHistorii::Wartosc(const std::vector<std::string>& sql, const std::vector<Variant>& params)
{
    query_.QuickExecSQL(sql, std::string(), params);
    // The value is copied out before Close, which drops the row it comes from.
    Variant v = query_.IsEmpty() || query_.FieldCount() == 0 ? Variant() : query_.Fields(0).Value();
    query_.Close();
    return v;
}

// A blank code or a missing dictionary gives an empty text, so callers can pass a field value
// without testing it.
std::string TdmWydrukHistorii::Slownik(const std::string& sekcja, const std::string& kod) const
{
    if (!kontekst_.Params || Trim(kod).empty())
        return {};
    return kontekst_.Params->ReadAsString(sekcja, Trim(kod));
}

void TdmWydrukHistorii::Rozpoznania()
{
    TQelClientDataSet& rp = ruch_->RuchPrzychodni;
    std::vector<std::pair<std::string, std::string>> pary;
    // Field names are built from the number: i = 2 reads CHOROBAZAS2 with OpisChZas2. The three
    // ZAS pairs go in before the five WSP pairs, and RozpoznaniaWizyty turns these eight pairs
    // into the rows to print.
    for (int i = 1; i <= 3; ++i)
        pary.emplace_back(FieldTextIfPresent(rp, ("CHOROBAZAS" + std::to_string(i)).c_str()),
                          FieldTextIfPresent(rp, ("OpisChZas" + std::to_string(i)).c_str()));
    for (int i = 1; i <= 5; ++i)
        pary.emplace_back(FieldTextIfPresent(rp, ("CHOROBAWSP" + std::to_string(i)).c_str()),
                          FieldTextIfPresent(rp, ("OpisChWsp" + std::to_string(i)).c_str()));
    RozpoznaniaHistorii.EmptyDataSet();
    for (const RozpoznanieHistorii& r : RozpoznaniaWizyty(pary)) {
        RozpoznaniaHistorii.Append();
        RozpoznaniaHistorii.FieldByName("Choroba").SetAsString(r.Choroba);
        RozpoznaniaHistorii.FieldByName("Opis").SetAsString(r.Opis);
        RozpoznaniaHistorii.Post();
    }
    RozpoznaniaHistorii.First();
}

// Opens the orders module anew by its own carrier, copies each matching order into a
// ZlecenieHistorii and lets ZaleceniaWizyty word the lines. Whatever zlecenia_ had open before is
// replaced.
std::vector<std::string> TdmWydrukHistorii::ZaleceniaZlecen(std::int64_t pacjent, std::int64_t pobyt,
                                                           std::int64_t zaklad, std::int64_t wizyta)
{
    TQelOpenDataObject w;
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(pacjent);
    w.FieldByName("Pobyt").SetAsInteger(pobyt);
    w.FieldByName("Dozodor").SetAsInteger(zaklad);
    w.FieldByName("Wizyta").SetAsInteger(wizyta);
    w.FieldByName("TylkoZleceniaBiezacegoDozodoru").SetAsBoolean(true);
    w.FieldByName("RodzajZlecenDozodoru").SetAsInteger(0);
    w.FieldByName("WarunkiZlecenDozodoru").SetAsInteger(3);
    zlecenia_->ZleceniaOtworz(w, false);
    TQelClientDataSet& z = zlecenia_->Zlecenia;
    std::vector<ZlecenieHistorii> lista;
    if (z.Active())
        for (z.First(); !z.Eof(); z.Next()) {
            // An order with no visit belongs to the stay as a whole and is kept. While visit 12 is
            // prepared, orders with WIZYTA 0 or 12 pass and one with 15 is skipped.
            const std::int64_t wz = FieldIntIfPresent(z, "WIZYTA");
            if (wz != 0 && wz != wizyta)
                continue;
            ZlecenieHistorii h;
            h.Typ = Trim(FieldTextIfPresent(z, "TYP"));
            h.Kontynuacja = FieldTextIfPresent(z, "KONTYNUACJA");
            h.Wykonawca = FieldTextIfPresent(z, "wyk_NazwaZakladu");
            h.OpisProcedury = FieldTextIfPresent(z, "OpisProcedury");
            h.Uwagi = FieldTextIfPresent(z, "UWAGI");
            const std::int64_t klucz = FieldIntIfPresent(z, "KLUCZ");
            if (h.Typ == "S") {
                const TQelParamList dane(FieldTextIfPresent(z, "DANE"));
                // Always three entries in a fixed order: clinic, diagnostic unit, hospital ward. A
                // code absent from DANE leaves an empty text in its place and does not shift the
                // others.
                h.NazwySkierowania = {
                    Slownik("PoradnieSpecjalistyczne", dane.ReadAsString("Skierowanie", "Spc_poradnia_kod")),
                    Slownik("PracownieDiagnostyczneZabiegowe", dane.ReadAsString("Skierowanie", "Dgn_poradnia_kod")),
                    Slownik("OddzialySzpitalne", dane.ReadAsString("Skierowanie", "Szp_oddzial_kod"))};
            } else if (h.Typ == "G" || h.Typ == "A") {
                // Names converted from DOS 852 when the database keeps them so.
                query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
                query_.QuickExecSQL(std::vector<std::string>{"SELECT P.Nazwa, P.MKPM FROM Procedury P, Procedury_zlecenia Z",
                                                             "WHERE P.Klucz = Z.Procedura AND Z.Zlecenie = ?"},
                                    std::string(), {Variant(klucz)});
                for (query_.First(); !query_.Eof(); query_.Next())
                    h.Procedury.push_back(Trim(query_.FieldByName("MKPM").AsString()) + " " +
                                          Trim(query_.FieldByName("NAZWA").AsString()));
                query_.Close();
                // query_ is shared with Wartosc and the measurements, which expect no conversion,
                // so the mode is put back as soon as the names are read.
                query_.QelTranslateMode = TQelTranslateMode::qeltrNone;
            } else if (h.Typ == "L" && kontekst_.Laboratorium) {
                // The chosen procedures of the laboratory order, a run of equal names once.
                SkladnikiZlecenia(FieldIntIfPresent(z, "WYK_ZAKLAD"), FieldTextIfPresent(z, "DANE"));
                for (SkladnikiZleceniaDruk.First(); !SkladnikiZleceniaDruk.Eof(); SkladnikiZleceniaDruk.Next())
                    h.Procedury.push_back(FieldTextIfPresent(SkladnikiZleceniaDruk, "NazwaProc"));
                // The rows were needed only to copy the names; emptying the dataset keeps this
                // order's components from staying in it for the layout.
                SkladnikiZleceniaDruk.EmptyDataSet();
            }
            lista.push_back(std::move(h));
        }
    // The visit's own text is left empty here; PrzygotujWizyte makes the opposite call, with that
    // text and no orders, so neither part is repeated.
    return ZaleceniaWizyty({}, lista);
}

void TdmWydrukHistorii::SkladnikiZlecenia(std::int64_t laboratorium, const std::string& dane)
{
    // Emptied before the checks, so an order without a laboratory shows no components, not those
    // of the order before it.
    SkladnikiZleceniaDruk.EmptyDataSet();
    if (!kontekst_.Laboratorium || laboratorium <= 0)
        return;
    TdmLaboratorium& lab = *kontekst_.Laboratorium;
    // Loads the order into the module's SkladnikiZlecenia, which the next call copies from; the
    // order of the two calls matters.
    lab.OdczytZleceniaLab(laboratorium, dane);
    // A component counts as chosen when either flag is set, the one of its procedure or the one of
    // its concept.
    SkladnikiDoWydruku(lab.SkladnikiZlecenia, SkladnikiZleceniaDruk, [](TQelClientDataSet& s) {
        return s.FieldByName("WybranaProc").AsBoolean() || s.FieldByName("WybranePojecie").AsBoolean();
    });
}

void TdmWydrukHistorii::OtworzDokumentyWizyty(std::int64_t pacjent, std::int64_t zaklad, std::int64_t idNfz)
{
    WarunkiDokumentow.FieldByName("pacjent").SetAsInteger(pacjent);
    WarunkiDokumentow.FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(idNfz);
    WarunkiDokumentow.FieldByName("zaklad").SetAsInteger(zaklad);
    WarunkiDokumentow.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(0);
    WarunkiDokumentow.FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(true);
    WarunkiDokumentow.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    // The ID_NFZ goes to the module as well as into the carrier, and both are set before the
    // folders are opened. WypelnijZalaczniki then walks the Dokumenty of this same module.
    dokumenty_->Klucz_obcy = idNfz;
    dokumenty_->TeczkiOtworz(WarunkiDokumentow);
}

void TdmWydrukHistorii::DodajZalacznik(int lp, const std::string& zawartosc, const std::string& opis,
                                       const std::string& plik)
{
    // Deletes the file on every way out, including an exception from the bitmap conversion or from
    // reading. It holds only a reference to the path, which lives as long as the call.
    struct Usun {
        const std::string& p;
        ~Usun() { std::remove(p.c_str()); }
    } usun{plik};
    // The conversion works on the file itself, so it has to come before the content is read. Only
    // these two kinds go through it.
    if (zawartosc == "B" || zawartosc == "4")
        BitmapaOdDoluWPliku(plik);
    std::string dane;
    {
        // The inner block closes the stream before the file is deleted at the end of the method;
        // Windows does not normally delete a file that is still open.
        std::ifstream in(plik, std::ios::binary);
        if (!in)
            throw Error("Nie można odczytać załącznika " + opis);
        dane.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The row is appended only once the whole file is in memory, so an unreadable file leaves no
    // half-filled row.
    Zalaczniki.Append();
    Zalaczniki.FieldByName("Lp").SetAsInteger(lp);
    Zalaczniki.FieldByName("Zawartosc").SetAsString(zawartosc);
    Zalaczniki.FieldByName("Opis").SetAsString(opis.substr(0, 100));
    Zalaczniki.FieldByName("Grafika").SetValue(Variant::FromBlob(dane));
    Zalaczniki.Post();
}

// Works in two passes: it first lists the picture parts of the folder documents and of the
// examination record, then fetches and loads them one by one. Both sources must already be opened
// for the current visit.
void TdmWydrukHistorii::WypelnijZalaczniki()
{
    Zalaczniki.EmptyDataSet();
    // The dataset is emptied before this test, so without the documents database the visit has no
    // attachments, not those of the previous visit.
    if (!BazaDokumentowPodlaczona(system_))
        return;
    TQelClientDataSet& d = dokumenty_->Dokumenty;
    // Holds copies of the values, because Dane is reopened for each document and its rows are gone
    // by the time the parts are fetched.
    struct Czesc {
        std::int64_t klucz;
        int lp;
        std::string zawartosc, opis;
    };
    std::vector<Czesc> czesci;
    // The pictures of the visit's folder documents.
    if (d.Active()) {
        for (d.First(); !d.Eof(); d.Next()) {
            const std::int64_t klucz = FieldIntIfPresent(d, "KLUCZ_DOKUMENTU");
            // The kind is tested twice: here for the document, which saves opening the parts of
            // one that is not a picture, and below for each part, since a picture document may
            // hold other parts too.
            if (klucz <= 0 || !RodzajObrazu(Trim(FieldTextIfPresent(d, "ZAWARTOSC"))))
                continue;
            const std::string opisDokumentu = Trim(FieldTextIfPresent(d, "OPIS"));
            if (!dokumenty_->OtworzDaneDokumentu(klucz, false))
                continue;
            TQelClientDataSet& c = dokumenty_->Dane;
            for (c.First(); !c.Eof(); c.Next()) {
                const std::string z = Trim(FieldTextIfPresent(c, "ZAWARTOSC"));
                if (!RodzajObrazu(z))
                    continue;
                // The document's description takes precedence; the part's own is used only when
                // the document has none. The key is that of the document, and LP tells its parts
                // apart.
                czesci.push_back({klucz, static_cast<int>(FieldIntIfPresent(c, "LP")), z,
                                  opisDokumentu.empty() ? Trim(FieldTextIfPresent(c, "OPIS")) : opisDokumentu});
            }
        }
    }
    // Then the parts attached to the visit's examination record, each with
    // its own description.
    TQelClientDataSet& b = badanie_->Historia;
    // Without an open examination record rekord is 0 and the whole step is skipped.
    if (const std::int64_t rekord = b.Active() && !b.IsEmpty() ? FieldIntIfPresent(b, "KLUCZ") : 0; rekord > 0) {
        dokumenty_->OtworzDaneOryginalu(rekord);
        TQelClientDataSet& c = dokumenty_->Dane;
        for (c.First(); !c.Eof(); c.Next()) {
            const std::string z = Trim(FieldTextIfPresent(c, "ZAWARTOSC"));
            // The key comes from the row of the part itself here, as these parts are found through
            // the examination record and not through a document of the folder.
            if (RodzajObrazu(z))
                czesci.push_back({FieldIntIfPresent(c, "KLUCZ"), static_cast<int>(FieldIntIfPresent(c, "LP")), z, Trim(FieldTextIfPresent(c, "OPIS"))});
        }
    }
    for (const Czesc& c : czesci) {
        // Declared outside the try so that the handler knows the path. If the fetch fails,
        // DodajZalacznik has not yet taken over the file and the handler deletes it; if
        // DodajZalacznik failed, the file is already gone and the second removal has no effect. An
        // empty path means that no work file was created.
        std::string plik;
        try {
            plik = NowyPlikRoboczy(c.zawartosc);
            dokumenty_->PobierzDaneDokumentu(c.klucz, c.lp, plik);
            DodajZalacznik(c.lp, c.zawartosc, c.opis, plik);
        } catch (const Error& e) {
            // One unreadable picture does not stop the history.
            if (!plik.empty())
                std::remove(plik.c_str());
            if (kontekst_.Log)
                kontekst_.Log("Błędny załącznik dokumentu " + std::to_string(c.klucz) + ": " + e.what());
        }
    }
    Zalaczniki.First();
}

void TdmWydrukHistorii::Pomiary(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta)
{
    PomiaryPobytu.EmptyDataSet();
    const PomiaryWizyty p = OpisPomiarowWizyty(query_, pobyt, zaklad, wizyta, kontekst_.Log);
    // With nothing measured the dataset stays empty. A single value is enough for a row, and the
    // remaining numbers are then stored as 0, so a 0 in the row means not measured.
    if (!p.Skurczowe && !p.Rozkurczowe && !p.Puls && !p.Cukier && !p.Wzrost && p.Masa == 0 && p.BMI == 0 &&
        p.Temperatura == 0 && p.Arytmia.empty() && p.Tyton.empty())
        return;
    PomiaryPobytu.Append();
    PomiaryPobytu.FieldByName("Skurczowe").SetAsInteger(p.Skurczowe);
    PomiaryPobytu.FieldByName("Rozkurczowe").SetAsInteger(p.Rozkurczowe);
    PomiaryPobytu.FieldByName("Puls").SetAsInteger(p.Puls);
    PomiaryPobytu.FieldByName("Cukier").SetAsInteger(p.Cukier);
    PomiaryPobytu.FieldByName("Wzrost").SetAsInteger(p.Wzrost);
    PomiaryPobytu.FieldByName("Masa").SetAsFloat(p.Masa);
    PomiaryPobytu.FieldByName("BMI").SetAsFloat(p.BMI);
    PomiaryPobytu.FieldByName("Temperatura").SetAsFloat(p.Temperatura);
    PomiaryPobytu.FieldByName("Arytmia").SetAsString(p.Arytmia);
    // The measurement holds a dictionary code; its name is what gets stored, cut to the width of
    // the column.
    PomiaryPobytu.FieldByName("Tyton").SetAsString(Slownik("POZ_Tyton", p.Tyton).substr(0, 80));
    PomiaryPobytu.Post();
}

// Reads WarunkiHistorii, so PrzygotujWizyte has to fill that carrier first.
void TdmWydrukHistorii::ZwolnieniaWizyty()
{
    Zwolnienia.EmptyDataSet();
    if (!kontekst_.UtworzModulZwolnien)
        return;
    std::unique_ptr<ModulZwolnien> modul = kontekst_.UtworzModulZwolnien();
    if (!modul)
        return;
    // The module lives only until this method returns, so the rows are copied into Zwolnienia and
    // the printout does not depend on the module's dataset.
    TQelClientDataSet* ds = modul->ZwolnieniaOtworz(WarunkiHistorii);
    if (!ds || !ds->Active())
        return;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        Zwolnienia.Append();
        Zwolnienia.FieldByName("Pacjent").SetAsInteger(FieldIntIfPresent(*ds, "PACJENT"));
        // A module whose dataset lacks this column is accepted; the date then stays unset in the
        // copied row.
        if (DataSetField* f = ds->FindField("ODDNIA"))
            Zwolnienia.FieldByName("ODDNIA").SetValue(f->Value());
        if (DataSetField* f = ds->FindField("DODNIA"))
            Zwolnienia.FieldByName("DODNIA").SetValue(f->Value());
        Zwolnienia.FieldByName("Dni").SetAsInteger(FieldIntIfPresent(*ds, "Dni"));
        Zwolnienia.Post();
    }
    Zwolnienia.First();
}

// How much is prepared depends on `rodzaj`: any kind gets the examination record, "LKR" and "RLK"
// stop after the diagnoses and the history carrier, and "HCH" goes through to the measurements.
// False means that there is no current visit or that it is already prepared; the datasets are then
// left as they were.
bool TdmWydrukHistorii::PrzygotujWizyte(const std::string& rodzaj, bool proceduryDolaczone, TDateTime od,
                                        TDateTime doDnia, std::int64_t pacjent)
{
    TQelClientDataSet& rp = ruch_->RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        return false;
    const std::int64_t idNfz = FieldIntIfPresent(rp, "ID_NFZ");
    // For rows with ID_NFZ 70, 70, 71 the results are true, false, true. The starting value -1,
    // which ZapomnijWizyte restores, lets the next visit through.
    if (idNfz == ostatniIdNfz_)
        return false;
    ostatniIdNfz_ = idNfz;
    ++przygotowania_;
    const std::int64_t pobyt = FieldIntIfPresent(rp, "POBYT"), zaklad = FieldIntIfPresent(rp, "ZAKLAD"), wizyta = FieldIntIfPresent(rp, "WIZYTA");

    // The examination record of the visit.
    std::int64_t badanie = FieldIntIfPresent(rp, "BADANIE");
    // A visit row without the key of its examination record has it looked up by patient, stay,
    // visit and unit, among entries of type and kind 'B' that carry no procedure.
    if (badanie == 0)
        badanie = Wartosc({"SELECT klucz FROM Historia", "WHERE",
                           "  procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND ",
                           "  pacjent = ? AND pobyt = ? AND wizyta = ? AND zaklad = ?"},
                          {Variant(pacjent), Variant(pobyt), Variant(wizyta), Variant(zaklad)})
                      .AsInteger();
    if (badanie > 0)
        badanie_->HistoriaOtworz(badanie);
    else
        badanie_->Historia.Close();

    if (rodzaj != "HCH" && rodzaj != "LKR" && rodzaj != "RLK")
        return true;
    Rozpoznania();
    WarunkiHistorii.SetState("");
    WarunkiHistorii.FieldByName("pacjent").SetAsInteger(pacjent);
    WarunkiHistorii.FieldByName("pobyt").SetAsInteger(pobyt);
    // The unit goes in under two names, as "zaklad" and as "dozodor", since this one carrier holds
    // conditions for several kinds of lists.
    WarunkiHistorii.FieldByName("zaklad").SetAsInteger(zaklad);
    WarunkiHistorii.FieldByName("dozodor").SetAsInteger(zaklad);
    WarunkiHistorii.FieldByName("wizyta").SetAsInteger(wizyta);
    WarunkiHistorii.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(true);
    WarunkiHistorii.FieldByName("DataOdReceptPacjenta").SetAsDateTime(od);
    WarunkiHistorii.FieldByName("DataDoReceptPacjenta").SetAsDateTime(doDnia);
    WarunkiHistorii.FieldByName("ReceptyPacjentaBezAnulowanych").SetAsBoolean(true);
    WarunkiHistorii.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(true);
    WarunkiHistorii.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(0);
    if (rodzaj != "HCH")
        return true;

    // Prescriptions with their items and the sick leave of the visit.
    TQelOpenDataObject recepty;
    recepty.FieldByName("Pacjent").SetAsInteger(pacjent);
    recepty.FieldByName("Pobyt").SetAsInteger(pobyt);
    recepty.FieldByName("Wizyta").SetAsInteger(wizyta);
    recepty.FieldByName("Zaklad").SetAsInteger(zaklad);
    recepty.FieldByName("TylkoReceptyBiezacegoZakladu").SetAsBoolean(true);
    recepty.FieldByName("WarunkiReceptPacjenta").SetAsInteger(0);
    recepty_->ReceptyPacjentaOtworz(recepty, false, "", true, false, true);
    // Possible only now that WarunkiHistorii holds the keys of this visit.
    ZwolnieniaWizyty();

    // The procedures done.
    TQelOpenDataObject w;
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(pacjent);
    w.FieldByName("Pobyt").SetAsInteger(pobyt);
    w.FieldByName("Wizyta").SetAsInteger(wizyta);
    w.FieldByName("Dozodor").SetAsInteger(zaklad);
    w.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(true);
    w.FieldByName("ProceduryDolaczone").SetAsBoolean(proceduryDolaczone);
    procedury_->WykazHistoriiOtworz(w);
    // The visit's NFZ services.
    swiadczenia_->SwiadczeniaPacjentaOtworz(pacjent, pobyt, zaklad, wizyta);

    // Recommendations: the visit's own, then its orders'.
    ZaleceniaHistorii.EmptyDataSet();
    // The empty second argument leaves the orders out; their lines are appended below, after the
    // visit's own.
    std::vector<std::string> zalecenia = ZaleceniaWizyty(FieldTextIfPresent(ruch_->RuchPrzychodniMemo, "Zalecenia"), {});
    for (std::string& l : ZaleceniaZlecen(pacjent, pobyt, zaklad, wizyta))
        zalecenia.push_back(std::move(l));
    for (const std::string& l : zalecenia) {
        ZaleceniaHistorii.Append();
        ZaleceniaHistorii.FieldByName("Opis").SetAsString(l);
        ZaleceniaHistorii.Post();
    }
    ZaleceniaHistorii.First();

    // The folders are opened before the attachments are gathered, because WypelnijZalaczniki walks
    // the documents that are open at that moment.
    OtworzDokumentyWizyty(pacjent, zaklad, idNfz);
    WypelnijZalaczniki();
    Pomiary(pobyt, zaklad, wizyta);
    return true;
}

} // namespace qel
