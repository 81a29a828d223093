/*
 * Plays a whole warehouse in one object: it answers as the warehouse itself and, through its
 * private bases, as the documents, the stock list and the batch choice. An issue runs from
 * ObrotyMagazynuAppend to PozycjaObrotuAppend, then a batch and a dose count are put on the item,
 * and PozycjaObrotuZapisz prices it and writes it to the database. The methods share the open
 * datasets, so a document must be open before an item is added. The hooks let the caller act
 * around the edit, save, delete and choice.
 */
#pragma once
// A small warehouse over the tables the drug administration reads, for the
// tests of the office until the warehouse is built: documents and items are
// written through their datasets, an item's issue value is its dose count
// times the batch price, and the stock look-up takes the batch a test names.
#include "Magazyn.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "dSystem.h"

#include <string>
#include <vector>

namespace qel::test {

// The service bases are private, so a test cannot call their methods on this object directly; it
// goes through the accessors below, which hand out the same object as the interface asked for.
class MagazynTestowy : public TobjMagazynu,
                       private TdmDokumentyMagazynowe,
                       private TdmStanyMagazynowe,
                       private TskStanyMagazynowe {
public:
    explicit MagazynTestowy(TdmSystem& system) : system_(system)
    {
        // The providers belong to the system and are given back in the destructor, so the system
        // must outlive this object.
        for (TQelSqlProvider** p : {&pObroty_, &pPozycje_, &pStany_, &pZapytanie_})
            *p = system_.NewProvider();
        obroty_.Name = "ObrotyMagazynu";
        obroty_.TableName = "OBROTYMAGAZYNU";
        obroty_.SetProvider(pObroty_);
        pozycje_.Name = "PozycjaObrotu";
        pozycje_.TableName = "POZYCJAOBROTU";
        pozycje_.SetProvider(pPozycje_);
        // The product's name and form as the lists show them; the batch's
        // series, the product's first Pharmindex code and the time of the
        // administration (on its first item only), calculated as the
        // warehouse documents do.
        pozycje_.AddField("OpisPozycji", TFieldType::ftString, 200, TFieldKind::fkCalculated);
        pozycje_.AddField("Postac", TFieldType::ftString, 60, TFieldKind::fkCalculated);
        pozycje_.AddField("Seria", TFieldType::ftString, 40, TFieldKind::fkCalculated);
        pozycje_.AddField("PHI_kod", TFieldType::ftString, 12, TFieldKind::fkCalculated);
        pozycje_.AddField("Data_podania", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
        // Fills the calculated columns of an item row from the database. It has a dataset of its
        // own, opis_, so a recalculation does not replace the rows another method is reading from
        // zapytanie_.
        pozycje_.OnCalcFields = [this](TQelFields& f) {
            if (!f.CanCalculate("OpisPozycji"))
                return;
            opis_.QuickExecSQL("SELECT NAZWA_HANDLOWA, POSTAC FROM PRODUKTY WHERE KLUCZ = ?", {},
                               {Variant(f.IntOf("MATERIAL"))});
            if (!opis_.IsEmpty()) {
                f.FieldByName("OpisPozycji").SetAsString(opis_.FieldByName("NAZWA_HANDLOWA").AsString());
                f.FieldByName("Postac").SetAsString(opis_.FieldByName("POSTAC").AsString());
            }
            opis_.Close();
            // The code is looked up in an inner select, so a product without one still gives the
            // batch's series, with PHI null.
            opis_.QuickExecSQL("SELECT W.SERIA, (SELECT FIRST 1 K.KOD FROM KODY_PRODUKTOW K WHERE K.TYP = 'PHI' "
                               "AND K.PRODUKT = W.PRODUKT) AS PHI FROM WMAGAZYNIE W WHERE W.KLUCZ = ?",
                               {}, {Variant(f.IntOf("WMAGAZYNIE"))});
            if (!opis_.IsEmpty()) {
                f.FieldByName("Seria").SetAsString(opis_.FieldByName("SERIA").AsString());
                f.FieldByName("PHI_kod").SetAsString(opis_.FieldByName("PHI").AsString());
            }
            opis_.Close();
            if (const std::int64_t h = f.IntOf("HISTORIA"); h > 0) {
                // The time goes to the item with the lowest position in its administration: of
                // items 4, 5 and 6 it is shown on 4. The minimum is taken over stored rows, so an
                // item not yet saved has no part in it.
                opis_.QuickExecSQL("SELECT H.DATA, (SELECT MIN(PO.POZYCJA) FROM POZYCJAOBROTU PO WHERE "
                                   "PO.HISTORIA = H.KLUCZ) AS PIERWSZA FROM HISTORIA H WHERE H.KLUCZ = ?",
                                   {}, {Variant(h)});
                if (!opis_.IsEmpty() && opis_.FieldByName("PIERWSZA").AsInteger() == f.IntOf("POZYCJA"))
                    f.FieldByName("Data_podania").SetAsVariant(opis_.FieldByName("DATA").Value());
                opis_.Close();
            }
        };
        // The caller's hook runs first, so if it throws, the remembered value stays as it was. The
        // value is then noted before any field changes, as ZmianaRozchoduPozycji measures against
        // it.
        pozycje_.BeforeEdit = [this](TQelClientDataSet&) {
            if (BeforeItemEdit)
                BeforeItemEdit();
            wartoscPrzedEdycja_ = Wartosc();
        };
        wykaz_.Name = "WykazStanow";
        wykaz_.SetProvider(pStany_);
        // No method here opens this dataset; the caller gets it from WMagazynie with its table and
        // provider already set.
        stan_.Name = "WMagazynie";
        stan_.TableName = "WMAGAZYNIE";
        stan_.SetProvider(pStany_);
        zapytanie_.SetProvider(pZapytanie_);
        opis_.SetProvider(pZapytanie_);
    }
    ~MagazynTestowy() override
    {
        // Members are destroyed after this body, so the datasets are closed and cut off from their
        // providers first; otherwise they would still point at freed ones.
        for (TQelClientDataSet* ds : {&obroty_, &pozycje_, &wykaz_, &stan_, &zapytanie_, &opis_}) {
            ds->Close();
            ds->SetProvider(nullptr);
        }
        for (TQelSqlProvider** p : {&pObroty_, &pPozycje_, &pStany_, &pZapytanie_})
            system_.FreeProvider(*p);
    }

    // The batch the stock look-up chooses; 0: the user cancels.
    std::int64_t Wybor = 0;
    std::vector<ArgumentyStanow> Wybory;
    // The batches marked in the look-up when several rows are allowed (in
    // ascending key order), and the batch whose lock is refused on save.
    std::vector<std::int64_t> Zaznaczone;
    std::int64_t ZajetaPartia = 0;
    std::vector<std::string> OpisyPharmindex;

    TdmDokumentyMagazynowe& dmDokumentyMagazynowe() override { return *this; }
    TdmProduktyMagazynu& dmProduktyMagazynu() override { return produkty_; }
    TdmStanyMagazynowe& dmStanyMagazynowe() override { return *this; }
    TskStanyMagazynowe& skStanyMagazynowe() override { return *this; }
    void PokazOpisProduktuPharmindex(const std::string& kod) override { OpisyPharmindex.push_back(kod); }

    TdmDokumentyMagazynowe& Dokumenty() { return *this; }
    TskStanyMagazynowe& WyborStanu() { return *this; }

private:
    TQelClientDataSet& ObrotyMagazynu() override { return obroty_; }
    TQelClientDataSet& PozycjaObrotu() override { return pozycje_; }
    TQelClientDataSet& WykazStanow() override { return wykaz_; }
    TQelClientDataSet& WMagazynie() override { return stan_; }

    // The name is joined into the statement as text, so pass fixed procedure names only. No row
    // gives key 0.
    std::int64_t Klucz(const char* procedura)
    {
        DataSetField* f = zapytanie_.QuickExecSQL(std::string("SELECT KLUCZ FROM ") + procedura, "KLUCZ");
        // Read out before Close, since the field belongs to the dataset being closed.
        const std::int64_t k = f ? f->AsInteger() : 0;
        zapytanie_.Close();
        return k;
    }
    static bool Edycja(const TQelClientDataSet& ds)
    {
        return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
    }
    // Worth of the current item, or 0 when the set is closed or empty, or the column is missing or
    // null, so the value methods can be asked at any time.
    double Wartosc()
    {
        DataSetField* f = pozycje_.Active() && !pozycje_.IsEmpty() ? pozycje_.FindField("WARTOSC") : nullptr;
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    }

    void ObrotyMagazynuAppend() override
    {
        // The key is drawn first because the opening query asks for it: a new key finds no row
        // yet, but the open set then has its columns and can take the Append. A set already open
        // is kept and gains another document.
        const std::int64_t k = Klucz("DAJ_OBROTYMAGAZYNU");
        if (!obroty_.Active()) {
            obroty_.CommandText = "SELECT * FROM ObrotyMagazynu WHERE klucz = ?";
            obroty_.Params = {Variant(k)};
            obroty_.Open();
        }
        obroty_.Append();
        obroty_.FieldByName("KLUCZ").SetAsInteger(k);
        obroty_.FieldByName("ZAKLAD").SetAsInteger(Magazyn());
        if (Typ_dokum == "RW")
            obroty_.FieldByName("ZAKLAD_PRZYJ").SetAsInteger(Magazyn());
        obroty_.FieldByName("PRZYCH_ROZCH").SetAsString(Przych_rozch);
        obroty_.FieldByName("TYP_DOKUM").SetAsString(Typ_dokum);
        obroty_.FieldByName("PODTYP_DOKUM").SetAsString(PodTyp_dokum);
        obroty_.FieldByName("TYP").SetAsString(TypMaterialu());
        obroty_.FieldByName("ROK").SetAsInteger(Rok());
        obroty_.FieldByName("MIESIAC").SetAsInteger(Miesiac());
    }
    void ObrotyMagazynuZapisz() override
    {
        if (Edycja(obroty_))
            obroty_.Post();
        // Runs even when nothing is being edited, so changes posted earlier are still written.
        system_.RunTransaction([&] { obroty_.ApplyUpdates(0); });
    }
    void ObrotyMagazynuAnuluj() override
    {
        if (Edycja(obroty_))
            obroty_.Cancel();
    }
    void PozycjaObrotuOtworz(const TQelOpenDataObject& w) override
    {
        pozycje_.Close();
        // An administration given by key wins and the other conditions are not looked at. Without
        // one, the patient's items are listed, and the join leaves out those that belong to no
        // administration.
        if (const std::int64_t h = w.IntOf("HistoriaFarmakoterapii"); h > 0) {
            pozycje_.CommandText = "SELECT * FROM PozycjaObrotu WHERE historia = ? ORDER BY pozycja";
            pozycje_.Params = {Variant(h)};
        } else {
            pozycje_.CommandText = "SELECT PO.* FROM PozycjaObrotu PO JOIN Historia H ON H.klucz = PO.historia "
                                   "WHERE PO.pacjent = ? AND (CAST(? AS INTEGER) = 0 OR H.pobyt = ?) "
                                   "ORDER BY H.data, PO.obrotymagazynu, PO.pozycja";
            // Stay 0 switches the stay condition off. With patient 1 and stay 7,
            // WarunkiFarmakoterapii 0 binds 1, 7, 7 and lists stay 7; any other value binds 1, 0,
            // 0 and lists all the patient's stays.
            const std::int64_t pobyt = w.IntOf("WarunkiFarmakoterapii") == 0 ? w.IntOf("PobytFarmakoterapii") : 0;
            pozycje_.Params = {Variant(w.IntOf("PacjentFarmakoterapii")), Variant(pobyt), Variant(pobyt)};
        }
        pozycje_.Open();
    }
    void PozycjaObrotuAppend(std::int64_t pacjent, std::int64_t pobyt, std::int64_t historia) override
    {
        if (!obroty_.Active() || obroty_.IsEmpty())
            throw Error("Brak dokumentu magazynowego");
        const std::int64_t k = Klucz("DAJ_POZYCJAOBROTU");
        const std::int64_t dokument = obroty_.FieldByName("KLUCZ").AsInteger();
        // Positions run on within the document: after stored items 1 and 2 comes 3, and an empty
        // document starts at 1. Unsaved items are not seen, so save one before adding the next.
        DataSetField* f = zapytanie_.QuickExecSQL(
            "SELECT COALESCE(MAX(POZYCJA), 0) + 1 AS LP FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = ?", "LP",
            {Variant(dokument)});
        const std::int64_t lp = f ? f->AsInteger() : 1;
        zapytanie_.Close();
        if (!pozycje_.Active()) {
            pozycje_.CommandText = "SELECT * FROM PozycjaObrotu WHERE klucz = ?";
            pozycje_.Params = {Variant(k)};
            pozycje_.Open();
        }
        // A new item starts from nothing, so its whole value counts as the change.
        wartoscPrzedEdycja_ = 0;
        pozycje_.Append();
        pozycje_.FieldByName("KLUCZ").SetAsInteger(k);
        pozycje_.FieldByName("OBROTYMAGAZYNU").SetAsInteger(dokument);
        pozycje_.FieldByName("POZYCJA").SetAsInteger(lp);
        pozycje_.FieldByName("PACJENT").SetAsInteger(pacjent);
        pozycje_.FieldByName("POBYT").SetAsInteger(pobyt);
        pozycje_.FieldByName("HISTORIA").SetAsInteger(historia);
        // An item needs a direction, so an unset one falls back to "-"; the document above takes
        // Przych_rozch as it is.
        pozycje_.FieldByName("PRZYCH_ROZCH").SetAsString(Przych_rozch.empty() ? "-" : Przych_rozch);
    }
    void PozycjaObrotuZapisz(bool zDokumentem) override
    {
        // With no edit open, nothing is priced or written and AfterItemPost is not called.
        if (!Edycja(pozycje_))
            return;
        // Refused before Post, so the item stays in edit and can be saved again or cancelled.
        if (ZajetaPartia > 0 && pozycje_.FieldByName("WMAGAZYNIE").AsInteger() == ZajetaPartia)
            throw Error("Dane zajęte, proszę spróbować ponownie za chwilę");
        DataSetField* c = zapytanie_.QuickExecSQL("SELECT CENA FROM WMAGAZYNIE WHERE KLUCZ = ?", "CENA",
                                                  {pozycje_.FieldByName("WMAGAZYNIE").Value()});
        const double cena = c && !c->IsNull() ? c->AsFloat() : 0.0;
        zapytanie_.Close();
        // Set while the row is still in edit, from the batch's price at this moment: 0.333 for 3
        // doses is 0.999, stored as 1.00. An unknown batch or an empty price gives 0.
        pozycje_.FieldByName("WARTOSC").SetAsFloat(
            RoundValue(2, cena * pozycje_.FieldByName("ILOSC_DAWEK").AsFloat()));
        pozycje_.Post();
        // Item and document go in one transaction, so a failure on the document does not leave the
        // item stored alone.
        system_.RunTransaction([&] {
            pozycje_.ApplyUpdates(0);
            if (zDokumentem && obroty_.Active())
                obroty_.ApplyUpdates(0);
        });
        // Called after the transaction, so the hook finds the item in the database; a failed write
        // throws past it.
        if (AfterItemPost)
            AfterItemPost();
    }
    void PozycjaObrotuAnuluj() override
    {
        if (Edycja(pozycje_))
            pozycje_.Cancel();
    }
    void PozycjaObrotuUsun(bool zDokumentem) override
    {
        if (!pozycje_.Active() || pozycje_.IsEmpty())
            return;
        // Called while the item is still current, so the hook can read its value through
        // RozchodPozycji.
        if (BeforeItemDelete)
            BeforeItemDelete();
        pozycje_.Delete();
        system_.RunTransaction([&] {
            pozycje_.ApplyUpdates(0);
            if (zDokumentem && obroty_.Active())
                obroty_.ApplyUpdates(0);
        });
    }
    double RozchodPozycji() override { return RoundValue(2, Wartosc()); }
    // Editing an item from 12.50 to 20.00 gives 7.50. The old value is kept after the save, so
    // AfterItemPost can still ask for the change.
    double ZmianaRozchoduPozycji() override { return RoundValue(2, Wartosc() - wartoscPrzedEdycja_); }

    void WykazStanowOtworz(std::int64_t magazyn, std::int64_t pacjent, TDateTime data, const std::string& seria,
                           const std::string& kodKreskowy, std::int64_t pobyt) override
    {
        // Checked before the list is closed, so a call without a code leaves the previous list
        // open.
        if (kodKreskowy.empty())
            throw Error("Brak kodu kreskowego");
        wykaz_.Close();
        // A code matches with or without one leading zero, so stored 5909 is found by 05909. An
        // empty series switches that condition off. A batch reserved for a patient is offered to
        // that patient alone, and one tied to a stay only within it. A batch expiring on the given
        // day still counts. The markers are filled by place, which is why the code and the series
        // are bound twice.
        wykaz_.CommandText =
            "SELECT W.KLUCZ AS klucz, W.PRODUKT AS material, W.SERIA, W.DATA_WAZNOSCI FROM WMAGAZYNIE W "
            "JOIN PRODUKTY P ON P.KLUCZ = W.PRODUKT WHERE W.ZAKLAD = ? "
            "AND (P.KOD_KRESKOWY = ? OR '0' || P.KOD_KRESKOWY = ?) AND (CAST(? AS VARCHAR(20)) = '' OR W.SERIA = ?) "
            "AND (W.PACJENT IS NULL OR (W.PACJENT = ? AND (W.POBYT IS NULL OR W.POBYT = ?))) "
            "AND (W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= ?) AND W.ILOSC > 0.00001 "
            "AND (W.STATUS IS NULL OR W.STATUS IN ('', 'A')) ORDER BY W.DATA_WAZNOSCI";
        wykaz_.Params = {Variant(magazyn), Variant(kodKreskowy), Variant(kodKreskowy), Variant(seria),
                         Variant(seria), Variant(pacjent), Variant(pobyt), Variant::FromDateTime(data)};
        wykaz_.Open();
    }

    bool Wybierz(const ArgumentyStanow& a) override
    {
        Wybory.push_back(a);
        // Needs at least two marked batches; with a single one the choice falls through to Wybor,
        // which must then be set.
        if (a.WielePozycji && Zaznaczone.size() > 1) {
            wykaz_.Close();
            std::string lista;
            wykaz_.Params = {Variant(a.Magazyn)};
            // One marker for each key, with the warehouse bound first: batches 12 and 15 in
            // warehouse 30 give "?, ?" and the values 30, 12, 15.
            for (std::int64_t k : Zaznaczone) {
                lista += lista.empty() ? "?" : ", ?";
                wykaz_.Params.push_back(Variant(k));
            }
            wykaz_.CommandText = "SELECT KLUCZ AS klucz, PRODUKT AS material FROM WMAGAZYNIE WHERE ZAKLAD = ? "
                                 "AND KLUCZ IN (" + lista + ") ORDER BY KLUCZ";
            wykaz_.Open();
            if (OnResultZaznaczone)
                OnResultZaznaczone(wykaz_);
            return true;
        }
        if (Wybor == 0)
            return false;
        // The choice uses the same dataset as WykazStanowOtworz, so it replaces the list found by
        // bar code; a cancelled choice leaves that list open.
        wykaz_.Close();
        wykaz_.CommandText = "SELECT KLUCZ AS klucz, PRODUKT AS material FROM WMAGAZYNIE WHERE ZAKLAD = ? "
                             "AND KLUCZ = ?";
        wykaz_.Params = {Variant(a.Magazyn), Variant(Wybor)};
        wykaz_.Open();
        // A batch that is not in the warehouse asked for counts as no choice, and OnResult is not
        // called.
        if (wykaz_.IsEmpty())
            return false;
        if (OnResult)
            OnResult(wykaz_);
        return true;
    }

    TdmSystem& system_;
    TQelSqlProvider *pObroty_ = nullptr, *pPozycje_ = nullptr, *pStany_ = nullptr, *pZapytanie_ = nullptr;
    TQelClientDataSet obroty_, pozycje_, wykaz_, stan_, zapytanie_, opis_;
    TdmProduktyMagazynu produkty_;
    double wartoscPrzedEdycja_ = 0;
};

} // namespace qel::test
