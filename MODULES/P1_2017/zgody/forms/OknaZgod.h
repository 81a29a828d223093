#pragma once
// What the consent and authorisation windows build their modules with: the
// program's P1 context (session, dictionaries, the user and the unit) and the
// settings of the consents service client read from system.ini; both
// replaceable (tests point them at a loopback service). The hourglass guard
// of a P1 call and the patients module the office lends the windows.
#include "P1KlientZgod.h"
#include "dE_zgody.h"

#include <functional>

class QWidget;

namespace qel {
class TQelOpenDataObject;
class TdmPacjenci;
class TQelActionList;
}

namespace qel::p1 {

std::function<P1Context()>& KontekstP1Okien();
std::function<UstawieniaKlientaZgodP1()>& UstawieniaZgodOkien();

// The settings of the client from system.ini: the service host and paths,
// the installation's key, the certificate store and the diagnostic dumps.
UstawieniaKlientaZgodP1 UstawieniaZgodZIni(const TQelParamList& ini);

// The patients module lent as "dmPacjenci" by the parameter object; null
// when there is none.
TdmPacjenci* PacjenciZParametru(TQelOpenDataObject* parametr);
PacjentP1 PacjentModulu(TdmPacjenci& dm);

// One P1 call of a window: the hourglass and form state "WYWOLANIEP1" while
// it runs (the actions that call P1 need it off, so none starts twice).
class ZajetyP1 {
public:
    explicit ZajetyP1(TQelActionList& lista);
    ~ZajetyP1();
    ZajetyP1(const ZajetyP1&) = delete;
    ZajetyP1& operator=(const ZajetyP1&) = delete;

private:
    TQelActionList& lista_;
};

inline constexpr const char* kStanWywolania = "WYWOLANIEP1";

} // namespace qel::p1
