// The NFZ chemotherapy catalogue read into the products module: the
// dictionary of units and substance groups and the drug list with its
// tariffs, each an outside file, plain or packed.
#include "Chemioterapia.h"
#include "QelFieldValues.h"
#include "SlownikChemii.h"
#include "dProduktyMagazynu.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelZip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace {

// An integer attribute for the import: 0 when missing or not a number (the
// binding's accessor raises).
template <typename F>
std::int64_t LiczbaLubZero(F&& odczyt)
{
    try {
        return odczyt();
    } catch (const Error&) {
        // Only Error is turned into 0; an exception of another type leaves the helper and ends the
        // import. The 0 then acts as "no code" in the checks further on, such as nfz > 0.
        return 0;
    }
}

// A text cut to the column's width.
void UstawTekst(TQelClientDataSet& ds, const char* pole, const std::string& tekst)
{
    DataSetField& f = ds.FieldByName(pole);
    // A Size() of 0 means the field has no declared width, so the text goes in whole; cutting it
    // to 0 characters would lose it.
    f.SetAsString(f.Size() > 0 ? LeftChars(tekst, static_cast<std::size_t>(f.Size())) : tekst);
}

// The text of an outside file: a packed file's one entry under the limit,
// nothing left beside the archive; parsed with no DTD, no entities, no
// network and the size limit, refused before parsing when larger.
void Wczytaj(TXMLDocument& doc, const std::string& tekst, std::size_t limit)
{
    // The limit has to be set before LoadFromXML, which does the parsing. It is the same number
    // TekstPliku gave as the largest entry size, so one constant bounds both steps for a file.
    doc.LoadLimits().maxBytes = limit;
    doc.LoadFromXML(tekst);
}

std::string TekstPliku(const std::string& plik, std::size_t limit)
{
    ZipLimits limity;
    limity.maxEntrySize = limit;
    return ReadPackedTextFile(plik, true, true, limity);
}

// Whatever way the import ends: the module as it was before it.
class PoImporcie {
public:
    // Takes over the module for the length of the import: the calculation handlers are parked here
    // and the bound controls stand still, so the many rows opened and posted below trigger
    // neither. The destructor undoes each of these steps.
    PoImporcie(TdmProduktyMagazynu& dm, const std::function<void(const std::string&)>& postep)
        : dm_(dm), postep_(postep)
    {
        // Called before anything is changed: if the callback throws, the constructor fails, the
        // destructor does not run, and there is nothing to restore.
        Pokaz(kOdczytPliku);
        dm_.WCzasieImportu = true;
        obliczIndeks_ = std::move(dm_.Indeks.OnCalcFields);
        obliczProdukty_ = std::move(dm_.Produkty.OnCalcFields);
        // A moved-from std::function is left in an unspecified state, so the handlers are emptied
        // explicitly; without this they might still be called.
        dm_.Indeks.OnCalcFields = nullptr;
        dm_.Produkty.OnCalcFields = nullptr;
        dm_.Indeks.DisableControls();
        dm_.Produkty.DisableControls();
    }
    // Runs on success and on an exception alike. The empty text is the last progress message, sent
    // so that the caller can clear its display.
    ~PoImporcie()
    {
        Pokaz("");
        dm_.WCzasieImportu = false;
        dm_.Indeks.OnCalcFields = std::move(obliczIndeks_);
        dm_.Produkty.OnCalcFields = std::move(obliczProdukty_);
        // The datasets are closed because they hold the rows of whichever drug came last. Each
        // close has its own try: one that fails must not keep the others open, and no exception
        // may leave a destructor, least of all while another is already unwinding.
        for (TQelClientDataSet* ds : {&dm_.Indeks, &dm_.Produkty, &dm_.TaryfyProduktow}) {
            try {
                if (ds->Active())
                    ds->Close();
            } catch (...) {
            }
        }
        // Comes after the closing, so the controls do not follow the datasets through it. Each
        // call pairs with one DisableControls in the constructor.
        dm_.Indeks.EnableControls();
        dm_.Produkty.EnableControls();
    }
    // A copy would run the restoring twice, the second time with handlers already moved away, so
    // copying is ruled out.
    PoImporcie(const PoImporcie&) = delete;
    PoImporcie& operator=(const PoImporcie&) = delete;

    void Pokaz(const std::string& tekst) const
    {
        // The callback is optional: an empty std::function would throw when called, so it is
        // tested first.
        if (postep_)
            postep_(tekst);
    }

private:
    TdmProduktyMagazynu& dm_;
    // Held by reference, so the caller's function must outlive this object. OdczytChemioterapii
    // passes its own parameter, which does.
    const std::function<void(const std::string&)>& postep_;
    std::function<void(TQelFields&)> obliczIndeks_;
    std::function<void(TQelFields&)> obliczProdukty_;
};

// Makes both in-memory tables ready and empty. They belong to the module and outlast one import,
// so the fields are defined on the first run only; adding them again would duplicate the
// definitions.
void PrzygotujTabeleRobocze(TQelClientDataSet& grupy, TQelClientDataSet& chemia)
{
    if (grupy.FieldDefs().empty()) {
        grupy.Name = grupy.TableName = "GrupySubstancji";
        grupy.AddField("Grupa", TFieldType::ftInteger);
        grupy.AddField("Nazwa", TFieldType::ftString, 250);
        grupy.AddField("Jednostka", TFieldType::ftString, 20);
        // Not from the file: the key of the material index row created for this group during the
        // current import, unset until a new product needs one.
        grupy.AddField("Material", TFieldType::ftInteger);
    }
    if (chemia.FieldDefs().empty()) {
        chemia.Name = chemia.TableName = "Chemia";
        chemia.AddField("NFZ", TFieldType::ftInteger);
        chemia.AddField("EAN", TFieldType::ftString, 25);
        chemia.AddField("STATUS", TFieldType::ftString, 1);
        chemia.AddField("NAZWA", TFieldType::ftString, 100);
        chemia.AddField("GRUPA", TFieldType::ftInteger);
        chemia.AddField("NAZWA_GRUPY", TFieldType::ftString, 250);
        chemia.AddField("JEDNOSTKA", TFieldType::ftString, 20);
        for (const char* pole : {"POSTAC", "DAWKA", "OPAKOWANIE", "PODMIOT"})
            chemia.AddField(pole, TFieldType::ftString, 100);
        chemia.AddField("ILOSC", TFieldType::ftFloat);
        chemia.AddField("SZTUKI", TFieldType::ftFloat);
    }
    for (TQelClientDataSet* ds : {&grupy, &chemia}) {
        // Closing and creating anew drops the rows of an earlier import, along with their Material
        // keys.
        if (ds->Active())
            ds->Close();
        ds->CreateDataSet();
    }
}

} // namespace

// Works in two stages. Both files are first turned into lists in memory (jednostki,
// GrupySubstancji, Chemia) with no database write; then one work_.Run updates the dictionaries,
// the products and the tariffs, in that order, because products use dictionary codes and tariffs
// need the products.
void TdmProduktyMagazynu::OdczytChemioterapii(const std::string& ASlownik, const std::string& APlik,
                                             const std::function<void(const std::string&)>& postep)
{
    // Declared before the files are read, so that an unreadable or wrong file also leaves through
    // its destructor.
    PoImporcie koniec(*this, postep);

    // Both files are read, then recognised, before anything is written.
    const std::string tekstSlownika = TekstPliku(ASlownik, kLimitSlownikaChemioterapii);
    const std::string tekstListy = TekstPliku(APlik, kLimitListyChemioterapii);

    // The document stays in scope to the end of the method because the pointers taken from it are
    // raw. The same holds for xmlLista, whose drugs are walked again in the tariff pass.
    TXMLDocument xmlSlownik;
    SlownikChemii::TXMLKomunikatType* slownik = nullptr;
    // Blank text is not given to the parser; slownik stays null and the file is refused with the
    // same message as one of the wrong kind.
    if (!Trim(tekstSlownika).empty()) {
        Wczytaj(xmlSlownik, tekstSlownika, kLimitSlownikaChemioterapii);
        slownik = SlownikChemii::GetKomunikat(xmlSlownik);
    }
    if (!slownik || !SlownikChemii::SlownikGrupSubstancji(*slownik))
        throw Error(kNieSlownikChemioterapii + ASlownik);
    TXMLDocument xmlLista;
    Chemioterapia::TXMLKomunikatType* lista = nullptr;
    if (!Trim(tekstListy).empty()) {
        Wczytaj(xmlLista, tekstListy, kLimitListyChemioterapii);
        lista = Chemioterapia::GetKomunikat(xmlLista);
    }
    if (!lista || !Chemioterapia::ListaLekow(*lista))
        throw Error(kNieListaChemioterapii + APlik);

    // Units: the active ones in file order, code = name.
    std::vector<std::pair<std::int64_t, std::string>> jednostki;
    SlownikChemii::TXMLSlow_jedn_miarType* miary = slownik->GetSlow_jedn_miar();
    for (int i = 0; i < miary->Count(); ++i) {
        SlownikChemii::TXMLJedn_miaryType* j = miary->Items(i);
        // The status of a unit is compared without regard to case, unlike that of a group below,
        // where a small "a" does not count.
        if (UpperCase(j->GetStatus()) == "A")
            jednostki.emplace_back(LiczbaLubZero([&] { return j->GetKod(); }), j->GetNazwa());
    }
    auto nazwaJednostki = [&](std::int64_t kod) {
        // The first unit with the code wins when codes repeat; an unknown code gives an empty
        // name.
        for (const auto& [k, nazwa] : jednostki)
            if (k == kod)
                return nazwa;
        return std::string();
    };

    // Groups: the active ones (status exactly "A").
    PrzygotujTabeleRobocze(GrupySubstancji, Chemia);
    SlownikChemii::TXMLPoz_slowTypeList* pozycjeSlownika = slownik->GetPoz_slow();
    for (int i = 0; i < pozycjeSlownika->Count(); ++i) {
        SlownikChemii::TXMLPoz_slowType* g = pozycjeSlownika->Items(i);
        if (g->GetStatus() != "A")
            continue;
        GrupySubstancji.Append();
        GrupySubstancji.FieldByName("Grupa").SetAsInteger(LiczbaLubZero([&] { return g->GetKod(); }));
        UstawTekst(GrupySubstancji, "Nazwa", g->GetNazwa());
        UstawTekst(GrupySubstancji, "Jednostka",
                   nazwaJednostki(LiczbaLubZero([&] { return g->GetJednostka(); })));
        GrupySubstancji.Post();
    }

    // Drugs in file order, each with its group's name and unit (none when
    // the group is not among the active ones).
    Chemioterapia::TXMLPozycjaTypeList* leki = lista->GetPozycja();
    for (int i = 0; i < leki->Count(); ++i) {
        Chemioterapia::TXMLPozycjaType* p = leki->Items(i);
        // The code is kept even when no active group carries it: it still goes to GRUPA, and only
        // the group's name and unit stay empty.
        const std::int64_t grupa = LiczbaLubZero([&] { return p->GetGrupa_substancji_kod(); });
        std::string nazwaGrupy, jednostka;
        if (GrupySubstancji.Locate("Grupa", {Variant(grupa)})) {
            nazwaGrupy = FieldText(GrupySubstancji, "Nazwa");
            // Cut to three characters to match the keys of the JednostkiMiaryLekow section, which
            // are made the same way: "tabletka" becomes "tab" in both places.
            jednostka = LeftChars(FieldText(GrupySubstancji, "Jednostka"), 3);
        }
        Chemia.Append();
        // Put in capitals here, so the product pass can compare with "A" directly.
        UstawTekst(Chemia, "STATUS", UpperCase(p->GetStatus()));
        Chemia.FieldByName("NFZ").SetAsInteger(LiczbaLubZero([&] { return p->GetKod(); }));
        UstawTekst(Chemia, "EAN", p->GetEan());
        UstawTekst(Chemia, "NAZWA", p->GetNazwa());
        Chemia.FieldByName("GRUPA").SetAsInteger(grupa);
        UstawTekst(Chemia, "NAZWA_GRUPY", nazwaGrupy);
        UstawTekst(Chemia, "JEDNOSTKA", jednostka);
        UstawTekst(Chemia, "POSTAC", p->GetPostac());
        UstawTekst(Chemia, "DAWKA", p->GetDawka());
        UstawTekst(Chemia, "OPAKOWANIE", p->GetOpak());
        UstawTekst(Chemia, "PODMIOT", p->GetPodm_odp());
        // Text that is not a number becomes 0, for this field and for SZTUKI; the dose calculation
        // allows for a zero count of pieces.
        Chemia.FieldByName("ILOSC").SetAsFloat(ParseFloatDef(p->GetIlosc_subst(), 0));
        Chemia.FieldByName("SZTUKI").SetAsFloat(ParseFloatDef(p->GetLb_sztuk(), 0));
        Chemia.Post();
    }

    // Read by the after-commit step, which may run after this call returns
    // (joined into the window's transaction, it waits for its commit).
    auto noweSlowniki = std::make_shared<bool>(false);
    // The first function does all the database work, the second is the after-commit step. The
    // second captures noweSlowniki by value, so its shared flag lives on after this method's
    // locals are gone.
    work_.Run(
        [&] {
            // The dictionary lists: read with the row locked, and only the
            // two sections of the drugs changed, so that another list saved
            // meanwhile is kept.
            query_.QuickExecSQL("SELECT WYKAZYDANYCH FROM SYSTEMU_DANE WITH LOCK", {}, {});
            // The text is copied out before the query is closed, as the same query_ object serves
            // the updates that follow. No row gives an empty text, and the sections are then built
            // from nothing.
            const std::string tekst = query_.IsEmpty() ? std::string() : query_.Fields(0).AsString();
            query_.Close();
            TQelParamList wykazy(tekst);
            bool zmiana = false;
            ParamSection& jm = wykazy.GetSection("JednostkiMiaryLekow");
            for (const auto& [kod, nazwa] : jednostki) {
                const std::string skrot = LeftChars(nazwa, 3);
                // A key already present keeps its text, so a changed description survives the
                // import and a repeated import adds nothing. A unit "tabletka" is added as
                // "tab=tabletka".
                if (jm.IndexOfName(skrot) < 0) {
                    jm.Add(skrot + "=" + nazwa);
                    zmiana = true;
                }
            }
            // New products below get "---" as JM_EWID, so the key has to exist in the list. The
            // same goes for "CHM", written as GRUPA of new material index rows.
            if (jm.IndexOfName("---") < 0) {
                jm.Add("---=brak");
                zmiana = true;
            }
            ParamSection& grupyLeku = wykazy.GetSection("GrupyLeku");
            if (grupyLeku.IndexOfName("CHM") < 0) {
                grupyLeku.Add("CHM=Chemioterapia");
                zmiana = true;
            }
            // With nothing added, neither the update nor the later reload of the system data takes
            // place.
            if (zmiana) {
                query_.QuickExecSQL("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {}, {Variant(wykazy.GetParamText())});
                *noweSlowniki = true;
            }

            // The products of an NFZ code in key order: the first one, which
            // alone gets the tariffs, is the same on every run.
            const char* kProduktyKodu = "SELECT * FROM PRODUKTY WHERE KOD_NFZ = ? ORDER BY KLUCZ";
            // Serves groups that have no row in GrupySubstancji to hold a Material key. Indexing
            // by a new code inserts 0, which reads below as "no material yet".
            std::map<std::int64_t, std::int64_t> materialyBezGrupy;
            int licznik = 0;
            // Each drug takes at most one of three paths: a marked product loses its mark, an
            // existing one is marked or moved to another group, or an unknown active one is
            // created.
            for (Chemia.First(); !Chemia.Eof(); Chemia.Next()) {
                const std::int64_t nfz = FieldInt(Chemia, "NFZ");
                const std::int64_t grupa = FieldInt(Chemia, "GRUPA");
                const std::string ean = FieldText(Chemia, "EAN");
                const bool aktywny = FieldText(Chemia, "STATUS") == "A";
                // Closed first so that the previous drug's rows cannot be taken for this one's. A
                // drug with no positive code is not looked up, and since creating needs nfz > 0 as
                // well, it passes without any change.
                Produkty.Close();
                bool jest = false;
                if (nfz > 0) {
                    Otworz(Produkty, kProduktyKodu, {Variant(nfz)});
                    jest = !Produkty.IsEmpty();
                }
                // The first product of the code decides for all of them: the updates below go by
                // KOD_NFZ and reach every product that shares it.
                const std::string znak = jest ? Trim(FieldText(Produkty, "CHEMIOTERAPIA")) : std::string();
                const bool oznaczony = znak == "T" || znak == "I";
                // The drug is no longer active or has no EAN: only the mark is cleared, while the
                // bar code and the group stay on the product.
                if (oznaczony && (!aktywny || ean.empty())) {
                    query_.QuickExecSQL("UPDATE PRODUKTY SET CHEMIOTERAPIA = NULL WHERE KOD_NFZ = ?", {},
                                        {Variant(nfz)});
                } else if (jest && (!oznaczony || Trim(FieldText(Produkty, "GR_SUBST_LECZ")) != IntToStr(grupa)) &&
                           aktywny && !ean.empty()) {
                    // This update goes past UstawTekst, so the bar code is cut to the column's
                    // width by hand. Produkty is open here because jest is true.
                    const int szerokosc = Produkty.FieldByName("KOD_KRESKOWY").Size();
                    query_.QuickExecSQL("UPDATE PRODUKTY SET CHEMIOTERAPIA = 'T', KOD_KRESKOWY = ?, "
                                        "GR_SUBST_LECZ = ? WHERE KOD_NFZ = ?",
                                        {},
                                        {Variant(szerokosc > 0 ? LeftChars(ean, static_cast<std::size_t>(szerokosc))
                                                               : ean),
                                         Variant(IntToStr(grupa)), Variant(nfz)});
                } else if (!jest && aktywny && nfz > 0) {
                    // One material index row per substance group and import; a
                    // code missing from the dictionary's active groups gets one
                    // of its own, never another group's.
                    const bool znanaGrupa = GrupySubstancji.Locate("Grupa", {Variant(grupa)});
                    std::int64_t material =
                        znanaGrupa ? FieldInt(GrupySubstancji, "Material") : materialyBezGrupy[grupa];
                    // With three new drugs in group 12, the first creates the index row and stores
                    // its key; the second and third find that key and share the row.
                    if (material == 0) {
                        material = NowyKlucz("DAJ_INDEKS");
                        IndeksOtworz(material);
                        IndeksAppend(material);
                        UstawTekst(Indeks, "GRUPA", "CHM");
                        // The index row takes its name from the first new drug of the group in
                        // file order; the substance group's own name goes to NAZWA_MNAR.
                        UstawTekst(Indeks, "NAZWA", FieldText(Chemia, "NAZWA"));
                        UstawTekst(Indeks, "NAZWA_MNAR", FieldText(Chemia, "NAZWA_GRUPY"));
                        UstawTekst(Indeks, "JM", FieldText(Chemia, "JEDNOSTKA"));
                        Indeks.Post();
                        // Sent at once, so that the row exists in the database before a product
                        // refers to it through MATERIAL.
                        Indeks.ApplyUpdates(0);
                        if (znanaGrupa) {
                            // The cursor is still on the row found by Locate above; moving it in
                            // between would store the key under another group.
                            GrupySubstancji.Edit();
                            GrupySubstancji.FieldByName("Material").SetAsInteger(material);
                            GrupySubstancji.Post();
                        } else {
                            materialyBezGrupy[grupa] = material;
                        }
                    }
                    const double ilosc = Chemia.FieldByName("ILOSC").AsFloat();
                    const double sztuki = Chemia.FieldByName("SZTUKI").AsFloat();
                    // The amount of substance in one piece: 500 in a pack of 10 gives 50. Without
                    // a count of pieces the dose is 0 and no division is made.
                    const double dawka = sztuki != 0 ? RoundValue(5, ilosc / sztuki) : 0;
                    ProduktyAppend(0);
                    Produkty.FieldByName("MATERIAL").SetAsInteger(material);
                    UstawTekst(Produkty, "NAZWA_HANDLOWA", FieldText(Chemia, "NAZWA"));
                    UstawTekst(Produkty, "PRODUCENT", FieldText(Chemia, "PODMIOT"));
                    UstawTekst(Produkty, "OPIS",
                               FieldText(Chemia, "POSTAC") + ", dawka " + FieldText(Chemia, "DAWKA") + ", opak " +
                                   FieldText(Chemia, "OPAKOWANIE"));
                    // A drug without an EAN is still created, only unmarked. When a later list
                    // brings the EAN and the drug is active, the update path above finds the
                    // product and marks it.
                    if (ean.empty())
                        Produkty.FieldByName("CHEMIOTERAPIA").Clear();
                    else
                        Produkty.FieldByName("CHEMIOTERAPIA").SetAsString("T");
                    Produkty.FieldByName("KOD_NFZ").SetAsInteger(nfz);
                    // Stored as text, which is why the check for a changed group compares with
                    // IntToStr(grupa).
                    UstawTekst(Produkty, "GR_SUBST_LECZ", IntToStr(grupa));
                    if (ean.empty())
                        Produkty.FieldByName("KOD_KRESKOWY").Clear();
                    else
                        UstawTekst(Produkty, "KOD_KRESKOWY", ean);
                    UstawTekst(Produkty, "POSTAC", FieldText(Chemia, "POSTAC"));
                    UstawTekst(Produkty, "JM_EWID", "---");
                    UstawTekst(Produkty, "JM_OPAK", "OPK");
                    Produkty.FieldByName("DAWKA").SetAsFloat(dawka);
                    Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(1);
                    // Equal to DAWKA because ILOSC_DAWEK is 1: one piece holds one dose.
                    Produkty.FieldByName("ILOSC_J_MIARY").SetAsFloat(dawka);
                    Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(sztuki);
                    Produkty.Post();
                    Produkty.ApplyUpdates(0);
                }
                if (++licznik % 50 == 0)
                    koniec.Pokaz(kPostepProduktow + IntToStr(licznik));
            }

            // Tariffs: every matched product's are replaced by the kept ones
            // of an active drug.
            const TDateTime dzis = DateOf(context_.Today ? context_.Today() : Today());
            licznik = 0;
            // A second pass over the XML, since Chemia does not hold the tariffs. It runs after
            // the product pass, so products just created get theirs in the same import.
            for (int i = 0; i < leki->Count(); ++i) {
                Chemioterapia::TXMLPozycjaType* p = leki->Items(i);
                Otworz(Produkty, kProduktyKodu, {Variant(LiczbaLubZero([&] { return p->GetKod(); }))});
                if (!Produkty.IsEmpty()) {
                    Produkty.First();
                    const std::int64_t produkt = FieldInt(Produkty, "KLUCZ");
                    // Read after the product pass, so each tariff row carries the bar code and
                    // group as that pass left them.
                    const Variant kodKreskowy = Produkty.FieldByName("KOD_KRESKOWY").Value();
                    const Variant grupaProduktu = Produkty.FieldByName("GR_SUBST_LECZ").Value();
                    Otworz(TaryfyProduktow, "SELECT * FROM TARYFY_PRODUKTOW WHERE PRODUKT = ?", {Variant(produkt)});
                    if (!TaryfyProduktow.IsEmpty()) {
                        // Deleting shrinks the dataset, so the loop takes the first row until none
                        // is left instead of stepping with Next. The deletions are sent before new
                        // rows are added.
                        while (!TaryfyProduktow.IsEmpty()) {
                            TaryfyProduktow.First();
                            TaryfyProduktow.Delete();
                        }
                        TaryfyProduktow.ApplyUpdates(0);
                    }
                    if (UpperCase(p->GetStatus()) == "A") {
                        // The drug's children are taken as catalogues and their children as
                        // tariffs, whatever the elements are called. One without a readable
                        // taryfa-bazowa counts as 0 and is skipped below.
                        for (TXMLNode* katalog : p->ChildElements()) {
                            const std::string kodKatalogu = katalog->GetAttribute("kod-katalogu");
                            for (TXMLNode* taryfa : katalog->ChildElements()) {
                                const TDateTime od = TextToDate(taryfa->GetAttribute("data-od"), 1);
                                const TDateTime doDnia = TextToDate(taryfa->GetAttribute("data-do"), 1);
                                const double jednostkiRozl = ParseFloatDef(taryfa->GetAttribute("lb-roz-jednostek"), 0);
                                const double bazowa = ParseFloatDef(taryfa->GetAttribute("taryfa-bazowa"), 0);
                                // An end date of 0 means no end. An ended tariff is kept for 90
                                // days: with today as day 46000, one that ended on day 45910 stays
                                // and one from day 45909 is dropped.
                                if (bazowa <= 0 || (doDnia != 0 && doDnia < dzis - 90))
                                    continue;
                                TaryfyProduktow.Append();
                                // Each row draws its own key from the generator; RDB$DATABASE
                                // holds exactly one row, so the query returns one value.
                                TaryfyProduktow.FieldByName("KLUCZ").SetValue(work_.Value(
                                    "SELECT NEXT VALUE FOR GEN_TARYFY_PRODUKTOW FROM RDB$DATABASE"));
                                TaryfyProduktow.FieldByName("PRODUKT").SetAsInteger(produkt);
                                TaryfyProduktow.FieldByName("KOD_KRESKOWY").SetValue(kodKreskowy);
                                TaryfyProduktow.FieldByName("GR_SUBST_LECZ").SetValue(grupaProduktu);
                                UstawTekst(TaryfyProduktow, "KOD_KATALOGU", kodKatalogu);
                                TaryfyProduktow.FieldByName("DATA_OD").SetAsDateTime(od);
                                // Without an end date the column is left unset rather than filled
                                // with the date that 0 stands for.
                                if (doDnia != 0)
                                    TaryfyProduktow.FieldByName("DATA_DO").SetAsDateTime(doDnia);
                                TaryfyProduktow.FieldByName("LB_ROZ_JEDNOSTEK").SetAsFloat(jednostkiRozl);
                                TaryfyProduktow.FieldByName("TARYFA_BAZOWA").SetAsFloat(bazowa);
                                TaryfyProduktow.Post();
                                TaryfyProduktow.ApplyUpdates(0);
                            }
                        }
                    }
                }
                if (++licznik % 50 == 0)
                    koniec.Pokaz(kPostepTaryf + IntToStr(licznik));
            }
        },
        [this, noweSlowniki] {
            // ReloadSystemData is optional and is tested before the call. Waiting for the commit
            // lets the reload see the new dictionary text.
            if (*noweSlowniki && context_.ReloadSystemData)
                context_.ReloadSystemData();
        });
}

} // namespace qel
