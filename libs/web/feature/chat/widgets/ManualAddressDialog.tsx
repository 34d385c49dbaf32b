// The manual address dialog: the parts of an address typed one by one, each checked by its rule,
// the city looked up from the postcode, the whole geocoded and checked by the back end before it is
// taken. While it is open no new chat message is revealed.
import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import {
  Api,
  async as addressCheck,
  houseNumber,
  numberAddition,
  state as stateRule,
  street,
  supplement,
  zip,
  GERMAN_STATE_CODES,
} from '@quorvanta/api';
import { useScrollBlocker, type Address } from '@quorvanta/feature/chat';
import { ContentDialog, Button, InfoBox, TextField, SelectField } from '@quorvanta/design-system';
import { useLocale, useTranslation } from '@quorvanta/util';
import { allCountries, countryByGermanName, GERMANY } from './countries';

export interface ManualAddressStart {
  address?: Address;
  remindHouseNumber?: boolean;
  error?: string;
}

type Field = 'street' | 'number' | 'numberAddition' | 'supplement' | 'zip' | 'city' | 'state';
type Values = Record<Field, string> & { country: string };

const CITY_LOOKUP_PAUSE_MS = 500;
const FIRST_STATES = ['BW', 'BY', 'HE', 'NI', 'NRW'];

const STATE_NAMES: Record<string, [string, string]> = {
  BW: ['Baden-Württemberg', 'Baden-Württemberg'],
  BY: ['Bayern', 'Bavaria'],
  BE: ['Berlin', 'Berlin'],
  BB: ['Brandenburg', 'Brandenburg'],
  HB: ['Bremen', 'Bremen'],
  HH: ['Hamburg', 'Hamburg'],
  HE: ['Hessen', 'Hesse'],
  MV: ['Mecklenburg-Vorpommern', 'Mecklenburg-Western Pomerania'],
  NI: ['Niedersachsen', 'Lower Saxony'],
  NRW: ['Nordrhein-Westfalen', 'North Rhine-Westphalia'],
  RP: ['Rheinland-Pfalz', 'Rhineland-Palatinate'],
  SL: ['Saarland', 'Saarland'],
  SN: ['Sachsen', 'Saxony'],
  ST: ['Sachsen-Anhalt', 'Saxony-Anhalt'],
  SH: ['Schleswig-Holstein', 'Schleswig-Holstein'],
  TH: ['Thüringen', 'Thuringia'],
};

function valuesOf(address: Address | undefined): Values {
  const country = address?.countryLong || countryByGermanName(address?.countryLong)?.german || GERMANY;
  const foreign = country !== GERMANY;
  return {
    country,
    street:
      foreign && address?.street ? [address.street, address.number].filter(Boolean).join(' ') : (address?.street ?? ''),
    number: foreign ? '' : (address?.number ?? ''),
    numberAddition: address?.numberAddition ?? '',
    supplement: address?.supplement ?? '',
    zip: address?.zip ?? '',
    city: address?.city ?? '',
    state: address?.state ?? '',
  };
}

export interface ManualAddressDialogProps {
  start: ManualAddressStart;
  strict: boolean;
  checkType?: string;
  addressValidation?: string;
  onClose(): void;
  onAddress(address: Address): void;
}

export function ManualAddressDialog({
  start,
  strict,
  checkType,
  addressValidation,
  onClose,
  onAddress,
}: ManualAddressDialogProps) {
  const translation = useTranslation();
  const t = translation.UnknownAddress;
  const required = translation.botLibrary.requiredField;
  const locale = useLocale();
  useScrollBlocker(true);
  const [values, setValues] = useState<Values>(() => valuesOf(start.address));
  const [touched, setTouched] = useState<Partial<Record<Field, boolean>>>(() =>
    start.address
      ? { street: true, number: true, numberAddition: true, supplement: true, zip: true, city: true, state: true }
      : {},
  );
  const [showAll, setShowAll] = useState(Boolean(start.address));
  const [boxError, setBoxError] = useState<string | undefined>(start.error);
  const [busy, setBusy] = useState(false);
  const foreign = values.country !== GERMANY;
  const options = { isStrict: strict, isForeignCountry: foreign };

  const errors: Partial<Record<Field, string>> = {
    street: street(options)(values.street.trim()) ?? undefined,
    zip: zip(options)(values.zip.trim()) ?? undefined,
    city: values.city.trim() ? undefined : required(),
    numberAddition: foreign ? undefined : (numberAddition(options)(values.numberAddition.trim()) ?? undefined),
    number: foreign ? undefined : (houseNumber(options)(values.number.trim()) ?? undefined),
    supplement: foreign ? (supplement(options)(values.supplement.trim()) ?? undefined) : undefined,
    state: foreign ? undefined : (stateRule(options)(values.state) ?? undefined),
  };
  const valid = Object.values(errors).every((error) => !error);
  useEffect(() => {
    if (valid) setBoxError(undefined);
  }, [valid]);

  // The city follows the postcode while the user has not typed one.
  const lookup = useRef(0);
  useEffect(() => {
    if (values.city || values.zip.trim().length < 4) return undefined;
    const id = ++lookup.current;
    const timer = setTimeout(() => {
      Api.geocode({ countryLong: values.country, zip: values.zip.trim() } as never)
        .then((found) => {
          const city = (found as Address | undefined)?.city;
          if (id === lookup.current && city) setValues((now) => (now.city ? now : { ...now, city }));
        })
        .catch(() => undefined);
    }, CITY_LOOKUP_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [values.zip, values.city, values.country]);

  const set = (field: Field, value: string) => setValues((now) => ({ ...now, [field]: value }));
  const shown = (field: Field) => (showAll || touched[field] ? errors[field] : undefined);

  const changeCountry = (country: string) => {
    setValues({ ...valuesOf(undefined), country });
    setTouched({});
    setShowAll(false);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    event.stopPropagation();
    if (busy) return;
    if (!valid) {
      setShowAll(true);
      setBoxError(t.addressValidationError());
      return;
    }
    setBusy(true);
    const mine: Address = {
      street: values.street.trim(),
      zip: values.zip.trim(),
      city: values.city.trim(),
      countryLong: values.country,
      ...(values.state && { state: values.state }),
      ...(foreign
        ? values.supplement.trim() && { supplement: values.supplement.trim() }
        : {
            number: values.number.trim(),
            ...(values.numberAddition.trim() && { numberAddition: values.numberAddition.trim() }),
          }),
    };
    try {
      const found = ((await Api.geocode(mine as never)) ?? undefined) as Address | undefined;
      if (!found) {
        setBoxError(t.addressSubmitError());
        return;
      }
      // The geocoder completes the address; what the user typed wins.
      const { supplement: foundSupplement, number, numberAddition: foundAddition, ...rest } = found;
      const taken = foreign
        ? { ...rest, supplement: foundSupplement }
        : { ...rest, number, numberAddition: foundAddition };
      const address: Address = { ...taken, ...mine };
      if (checkType) {
        const refusal = await addressCheck({ type: 'address', options: { addressValidation } })(address);
        if (refusal) {
          setBoxError(refusal);
          return;
        }
      }
      onAddress(address);
    } catch (error) {
      setBoxError(error === 404 ? t.addressSubmitError() : t.addressValidationError());
    } finally {
      setBusy(false);
    }
  };

  const countries = useMemo(
    () =>
      allCountries().map((country) => ({
        value: country.german,
        label: locale === 'en' ? country.english : country.german,
      })),
    [locale],
  );
  const states = useMemo(
    () => [
      { value: '', label: '–' },
      ...[...FIRST_STATES, ...GERMAN_STATE_CODES.filter((code) => !FIRST_STATES.includes(code))].map((code) => ({
        value: code,
        label: STATE_NAMES[code]?.[locale === 'en' ? 1 : 0] ?? code,
      })),
    ],
    [locale],
  );
  const firstEmpty = (['street', 'number', 'zip', 'city'] as Field[]).find(
    (field) => !values[field] && !(foreign && field === 'number'),
  );

  const text = (field: Field, label: string, extra: { inputMode?: 'numeric' } = {}) => (
    <TextField
      label={label}
      value={values[field]}
      error={shown(field)}
      autoFocus={field === firstEmpty}
      onChange={(event) => set(field, event.target.value)}
      onBlur={() => setTouched((now) => ({ ...now, [field]: true }))}
      {...extra}
    />
  );

  return (
    <ContentDialog title={t.typeInAddress()} preventAccidentalClose autoFocus={!firstEmpty} onClose={onClose}>
      <form className="qv-address-form" onSubmit={(event) => void submit(event)} noValidate>
        {start.remindHouseNumber ? <InfoBox variant="info">{t.remindHouseNumber()}</InfoBox> : null}
        <SelectField
          label={t.country()}
          options={countries}
          value={values.country}
          onChange={(event) => changeCountry(event.target.value)}
        />
        {foreign ? (
          <>
            {text('street', t.streetAndNumber())}
            {text('supplement', t.apartment())}
          </>
        ) : (
          <>
            {text('street', t.street())}
            <div className="qv-address-form__pair">
              {text('number', t.houseNumber(), { inputMode: 'numeric' })}
              {text('numberAddition', t.addition())}
            </div>
          </>
        )}
        <div className="qv-address-form__pair">
          {text('zip', t.zip(), foreign ? {} : { inputMode: 'numeric' })}
          {text('city', t.city())}
        </div>
        {foreign ? (
          text('state', t.state())
        ) : (
          <SelectField
            label={t.state()}
            options={states}
            value={values.state}
            onChange={(event) => set('state', event.target.value)}
          />
        )}
        {boxError ? <InfoBox variant="danger">{boxError}</InfoBox> : null}
        <Button type="submit" loading={busy} fullWidth>
          {t.submit()}
        </Button>
      </form>
    </ContentDialog>
  );
}
