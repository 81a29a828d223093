#pragma once
// The structured memo editor: a description made of forms (pages) of
// concepts defined in the database, kept as a parameter text in one memo
// column (section MEMDANE, one key per concept). This part has no windows:
// it keeps the page set, gives the memo-record dataset one field per
// concept, shows and sums the values and fills empty fields. Tabs are built
// by a page control of the windows layer through TMemoPageControl.
#include "QelMemoDataSets.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelParamList;

// Lines "key=value"; the value of the first line whose key equals `key`
// (letter case ignored), empty when none.
std::string WartoscListy(const std::vector<std::string>& lista, const std::string& klucz);
// A text as lines (CR LF, LF or CR).
std::vector<std::string> LinieTekstu(const std::string& tekst);

struct TOpisPojecia {
    TOpisPojecia(int aKlucz, std::string aIdent, std::string aNazwa)
        : klucz(aKlucz), ident(std::move(aIdent)), nazwa(std::move(aNazwa)) {}
    int klucz = 0;
    std::string ident;
    std::string nazwa;
    std::string grupa;
    std::string pole;
    int dlugosc = 0;
    std::string TypWartosci;
    std::string Format;
    std::string Domyslne;
    std::string JM;
    std::string OpisJM;
    std::vector<std::string> zakres;
    std::vector<std::string> normy;
    std::string SumowacDo;
    TOpisPojecia* SumaDoPojecia = nullptr;
    std::vector<std::string> Punkty;
    bool WynikSumowania = false;

    char Typ() const { return TypWartosci.empty() ? 'C' : TypWartosci[0]; }
};

// The windows layer's handles of a built page (tab sheet and scroll box).
class TStronaWidoku {
public:
    virtual ~TStronaWidoku() = default;
};

struct TOpisStrony {
    TOpisStrony(int aKlucz, std::string aIdent, std::string aNazwa)
        : klucz(aKlucz), ident(std::move(aIdent)), nazwa(std::move(aNazwa)) {}
    int klucz = 0;
    std::string ident;
    std::string nazwa;
    std::string opis;
    TOpisPojecia* BiezacePole = nullptr;
    std::vector<std::pair<std::string, TOpisPojecia*>> polaStrony;
    // Tab sheet and scroll box, while built; owned by the page control.
    TStronaWidoku* strona = nullptr;

    TOpisPojecia* Pojecie(int aKlucz) const;
};

class TZestawStron {
public:
    TZestawStron() = default;
    ~TZestawStron();
    TZestawStron(const TZestawStron&) = delete;
    TZestawStron& operator=(const TZestawStron&) = delete;

    std::vector<std::pair<std::string, TOpisStrony*>> strony;
    TOpisStrony* BiezacaStrona = nullptr;
    std::vector<std::pair<std::string, TOpisPojecia*>> PolaZestawu;

    // Make a page or concept current while loading, creating it when new;
    // true when the current item changed (the caller then fills it).
    bool PobierzStrone(int aKlucz, const std::string& aIdent, const std::string& aNazwa);
    bool PobierzPole(int aKlucz, const std::string& aIdent, const std::string& aNazwa);

    TOpisPojecia* WyszukajOpisPojecia(const std::string& aPole, bool aWgIdent = false) const;
    TOpisStrony* WyszukajStrone(const std::string& aIdent) const;
    std::string SlownikPola(const std::string& aPole, const std::string& aWartosc) const;
    // Drops every page and concept; `usunWidok` is called for each built page
    // (last first) before its description goes.
    void UsunStrony(const std::function<void(TOpisStrony&)>& usunWidok = {});

private:
    std::vector<std::unique_ptr<TOpisStrony>> wlasneStrony_;
    std::vector<std::unique_ptr<TOpisPojecia>> wlasnePola_;
};

// The action that governs editing (the windows layer's action behind it).
class TMemoAkcja {
public:
    virtual ~TMemoAkcja() = default;
    virtual bool AlterReadOnly() const = 0;
    virtual bool QelActionActive() const = 0;
};

// The popup menu of the built pages; defined by the windows layer.
class TMemoPopupMenu;

class TQelMemoEditObject;

// Where the tabs are built: the page control of the windows layer.
class TMemoPageControl {
public:
    virtual ~TMemoPageControl() = default;
    virtual void DisableAlign() = 0;
    virtual void EnableAlign() = 0;
    // Builds the tab of one page (storing its handles in strona.strona).
    virtual void UtworzStrone(TQelMemoEditObject& edytor, TOpisStrony& strona) = 0;
    // Frees the page's tab and scroll box.
    virtual void UsunStrone(TOpisStrony& strona) = 0;
    // The page whose tab is active, or null.
    virtual TOpisStrony* AktywnaStrona(TZestawStron& zestaw) = 0;
    // The editor's state given to a built page's scroll box.
    virtual void UstawReadOnly(TOpisStrony& strona, bool readOnly) = 0;
    virtual void UstawAkcje(TOpisStrony& strona, TMemoAkcja* akcja) = 0;
    virtual void UstawMenu(TOpisStrony& strona, TMemoPopupMenu* menu) = 0;
};

inline constexpr const char* kSekcjaMemo = "MEMDANE";
inline constexpr const char* kPustePole = "PustePole;C;1;MEMDANE;PustePole";

class TQelMemoEditObject {
public:
    TQelMemoEditObject();
    ~TQelMemoEditObject();
    TQelMemoEditObject(const TQelMemoEditObject&) = delete;
    TQelMemoEditObject& operator=(const TQelMemoEditObject&) = delete;

    // The column holding the name of the set to show (optional).
    void SetDataSource(TQelClientDataSet* dataSource);
    void SetDataField(const std::string& dataField);
    TQelClientDataSet* DataSource() const { return dataSource_; }
    const std::string& DataField() const { return dataField_; }

    void SetPageControl(TMemoPageControl* pageControl) { pageControl_ = pageControl; }
    TMemoPageControl* PageControl() const { return pageControl_; }
    void SetQelMemoRecordDataSet(TQelMemoRecordDataSet* dataSet) { memo_ = dataSet; }
    TQelMemoRecordDataSet* QelMemoRecordDataSet() const { return memo_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    TMemoAkcja* QeAction() const { return akcja_; }
    void SetQeAction(TMemoAkcja* value);
    TMemoPopupMenu* PopupMenu() const { return menu_; }
    void SetPopupMenu(TMemoPopupMenu* value);
    // A component being removed: the editor forgets it when it is its action
    // or menu.
    void Notification(const void* component);

    std::function<void(TQelMemoEditObject&)> OnOdczytZestawu;

    const std::string& Zestaw() const { return zestaw_; }
    void SetZestaw(const std::string& value);
    TZestawStron& ZestawStron() { return zestawStron_; }

    // Fills the empty fields of the active page: defaults and templates when
    // `aParamText` is empty, else the values stored in it.
    void Inicjowanie(const std::string& aParamText = std::string());
    // The workstation configuration the templates are named in (system.ini).
    void SetKonfiguracja(const TQelParamList* ini) { ini_ = ini; }

    std::string PoleGetText(DataSetField& field);
    void PoleChange(DataSetField& field);

private:
    void Relink();
    void DataSetChanged();
    void UsunWidoki();

    TQelClientDataSet* dataSource_ = nullptr;
    TQelClientDataSet* linkedSource_ = nullptr;
    int observer_ = 0;
    std::string dataField_;
    TMemoPageControl* pageControl_ = nullptr;
    TQelMemoRecordDataSet* memo_ = nullptr;
    bool readOnly_ = false;
    TMemoAkcja* akcja_ = nullptr;
    TMemoPopupMenu* menu_ = nullptr;
    const TQelParamList* ini_ = nullptr;
    std::string zestaw_;
    TZestawStron zestawStron_;
    bool odczyt_ = false;
    bool zapis_ = false;
    // The field handlers live in the memo-record dataset, which may outlive
    // the editor: they reach it through this cell, emptied on destruction.
    std::shared_ptr<TQelMemoEditObject*> zywy_ = std::make_shared<TQelMemoEditObject*>(this);
};

} // namespace qel
