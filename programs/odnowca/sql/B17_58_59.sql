-- Taking a slot of a duty for a booking.
--
-- REZERWACJA_WIZYTY locks the duty's row in the calling transaction before it
-- counts the orders of the slot, so that two workstations booking the last
-- place of one slot at once give one order: the second waits for the first
-- to end and then counts its order, or, when its lock wait runs out, gets 0.
-- The orders counted are those of the duty to be done or done ('D', 'W'),
-- neither cancelled nor outside the schedule, from MINDATA to MAXDATA (both
-- included); a slot takes JEDNORAZOWO patients (0 or none: one). With room
-- the order of the patient is written on the duty at NAKIEDY, with a key of
-- DAJ_ZLECENIE, and its key answered; without room, or when the duty does
-- not exist, ZLECENIE is 0. The lock is held to the end of the transaction.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE REZERWACJA_WIZYTY (
  KLUCZ INTEGER,
  PACJENT INTEGER,
  POBYT INTEGER,
  OSOBA INTEGER,
  NAKIEDY TIMESTAMP,
  JEDNORAZOWO INTEGER,
  MINDATA TIMESTAMP,
  MAXDATA TIMESTAMP,
  KTO INTEGER,
  KIEDY TIMESTAMP)
RETURNS (ZLECENIE INTEGER)
AS
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE ZAKLAD INTEGER;
DECLARE VARIABLE ZAJETE INTEGER;
DECLARE VARIABLE MIEJSCA INTEGER;
BEGIN
  ZLECENIE = 0;
  K = NULL;
  BEGIN
    FOR SELECT KLUCZ, ZAKLAD FROM DYZUR WHERE KLUCZ = :KLUCZ WITH LOCK INTO :K, :ZAKLAD DO
      ZAKLAD = ZAKLAD;
    WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK, GDSCODE LOCK_TIMEOUT DO
      K = NULL;
  END
  IF (K IS NOT NULL) THEN
  BEGIN
    MIEJSCA = COALESCE(JEDNORAZOWO, 0);
    IF (MIEJSCA < 1) THEN
      MIEJSCA = 1;
    SELECT COUNT(*) FROM ZLECENIA
      WHERE DYZUR = :KLUCZ AND STAN IN ('D', 'W') AND POZAGRAFIKIEM IS NULL
        AND (ANULOWANO IS NULL OR ANULOWANO = 'N')
        AND NA_KIEDY >= :MINDATA AND NA_KIEDY <= :MAXDATA
      INTO :ZAJETE;
    IF (ZAJETE < MIEJSCA) THEN
    BEGIN
      SELECT KLUCZ FROM DAJ_ZLECENIE INTO :ZLECENIE;
      INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, DYZUR, DO_KOGO, WYK_ZAKLAD, NA_KIEDY, RODZAJ, STAN, UTWORZYL,
                            UTWORZONO)
        VALUES (:ZLECENIE, :PACJENT, :POBYT, :KLUCZ, :OSOBA, :ZAKLAD, :NAKIEDY, 'J', 'D', :KTO, :KIEDY);
    END
  END
  SUSPEND;
END^
SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.59, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
