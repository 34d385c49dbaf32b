// Search answers in the input bar ("autocomplete" and "address"): suggestions after a pause in typing,
// picked with the mouse or the arrow keys and Enter. An address is resolved and checked before it is
// sent; what cannot be used opens the manual address dialog.
import { useEffect, useId, useMemo, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { Api, houseNumber, isForeignAddress, type AutocompleteItem, type BackendPlacesProvider } from '@quorvanta/api';
import { addressSuggestionText, type Address, type BotRequest } from '@quorvanta/feature/chat';
import { getLoggingProvider, getPlaces, useSelector, useTranslation } from '@quorvanta/util';
import type { UiRoot } from '@quorvanta/feature/ui';
import { initialValuesNow, useAnswer } from './useAnswer';
import { AnswerError, SendButton, useFocusOnArrival } from './parts';
import { ManualAddressDialog, type ManualAddressStart } from './ManualAddressDialog';

const SEARCH_PAUSE_MS = 500;
const SUBMIT_AFTER_PICK_MS = 500;

interface Suggestion extends AutocompleteItem {
  /** One of the user's known addresses (already resolved). */
  fixed?: boolean;
}

/** Its characters appear in the text in the same order (case matters). */
function isFuzzyMatch(query: string, text: string): boolean {
  let at = 0;
  for (const character of query) {
    at = text.indexOf(character, at);
    if (at < 0) return false;
    at += 1;
  }
  return true;
}

function knownAddressSuggestion(item: AutocompleteItem): Suggestion {
  const address = (item.address ?? {}) as Address;
  return {
    ...item,
    title: [address.street, address.number].filter(Boolean).join(' '),
    subTitle: `${address.zip ?? ''} ${address.city ?? ''}${address.countryLong ? `, ${address.countryLong}` : ''}`,
    valueText: addressSuggestionText(address),
    fixed: true,
    final: Boolean(address.number),
  };
}

const useAddressPause = () =>
  useSelector(
    (state: UiRoot) =>
      (state.ui as { addressSuggestion?: { debounceTimeInMS?: number } }).addressSuggestion?.debounceTimeInMS ?? 1500,
  );

export function SearchAnswer({ request }: { request: BotRequest }) {
  const t = useTranslation().AutoCompleteInput;
  const isAddress = request.type === 'address';
  const strict = request.addressValidation !== 'tolerant';
  const initial = useRef(initialValuesNow().message);
  const answer = useAnswer(request, initial.current);
  const [text, setText] = useState(() => (typeof answer.value === 'string' ? answer.value : ''));
  const [suggestions, setSuggestions] = useState<Suggestion[]>([]);
  const [known, setKnown] = useState<Suggestion[]>([]);
  const [loading, setLoading] = useState(false);
  const [focused, setFocused] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const [showError, setShowError] = useState(false);
  const [dialog, setDialog] = useState<ManualAddressStart | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const listId = useId();
  const latestText = useRef(text);
  const firstTaxOfficeFetch = useRef(true);
  const addressPause = useAddressPause();
  useFocusOnArrival(field);

  useEffect(() => {
    if (!isAddress) return;
    Api.fetchPrefilledAddresses()
      .then((items) => setKnown(items.map(knownAddressSuggestion)))
      .catch(() => undefined);
  }, [isAddress]);

  const pick = async (item: Suggestion) => {
    setSuggestions([]);
    if (!isAddress) {
      answer.setValue(item);
      setText(item.valueText);
      return;
    }
    try {
      let address = item.address as Address | undefined;
      if (!item.fixed)
        address = (await (getPlaces() as unknown as BackendPlacesProvider).placeDetails(item.id)) as Address;
      if (!address) throw new Error('no address for the place');
      checkAddress(address);
    } catch (error) {
      getLoggingProvider().logException(error, { type: 'warning' });
      setShowError(true);
    }
  };

  /** A usable address is sent; one without a valid house number goes to the manual dialog first. */
  const checkAddress = (address: Address) => {
    const valueText = addressSuggestionText(address);
    setText(valueText);
    const foreign = isForeignAddress(address);
    const [, digits = '', addition = ''] = /^(\d*)(.*)$/.exec(address.number ?? '') ?? [];
    const missingNumber = !foreign && !digits;
    const invalid = !foreign && Boolean(houseNumber({ isStrict: strict })(digits));
    if (missingNumber || invalid) {
      setDialog({
        address: { ...address, number: digits, numberAddition: addition || address.numberAddition },
        remindHouseNumber: !strict && missingNumber,
      });
      return;
    }
    answer.setValue({ valueText, address });
    setTimeout(() => void answer.send(), SUBMIT_AFTER_PICK_MS);
  };

  // Suggestions after a pause in typing; an answer counts only while the field still holds its text.
  useEffect(() => {
    latestText.current = text;
    const query = text.trim();
    if (!query || !focused) {
      setLoading(false);
      return undefined;
    }
    const pause = isAddress ? addressPause : SEARCH_PAUSE_MS;
    setLoading(true);
    const timer = setTimeout(async () => {
      try {
        let found: Suggestion[];
        if (isAddress)
          found = (await getPlaces().places({ input: query })).map((p) => ({
            id: p.id,
            valueText: p.mainText,
            title: p.mainText,
            subTitle: p.secondaryText,
            address: p.address,
          }));
        else {
          const search = request.autocompleteType === 'tax-office' ? query.replace(/^finanzamt\s*/i, '') : query;
          found = await Api.fetchAutoComplete(request.autocompleteType ?? '', search);
        }
        if (latestText.current !== text) return;
        setSuggestions(found);
        setHighlight(0);
        if (
          !isAddress &&
          request.autocompleteType === 'tax-office' &&
          firstTaxOfficeFetch.current &&
          found.length === 1
        ) {
          answer.setValue(found[0]);
          setText(found[0].valueText);
          setSuggestions([]);
        }
        firstTaxOfficeFetch.current = false;
      } catch {
        // A failed search leaves the suggestions as they were.
      } finally {
        if (latestText.current === text) setLoading(false);
      }
    }, pause);
    return () => clearTimeout(timer);
    // The answer binding changes identity with each value; the search depends on the text only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [text, focused, isAddress, addressPause, request.autocompleteType]);

  const shownKnown = useMemo(() => known.filter((item) => isFuzzyMatch(text.trim(), item.title)), [known, text]);
  const rows = [...shownKnown, ...suggestions];
  const open = focused && (rows.length > 0 || text.trim() !== '');

  const type = (value: string) => {
    setText(value);
    setShowError(false);
    answer.setValue(value);
  };

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (answer.valid) {
      void answer.send();
      return;
    }
    if (rows.length > 0) {
      await pick(rows[Math.min(highlight, rows.length - 1)]);
      return;
    }
    setShowError(true);
    void answer.send();
    field.current?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' && rows.length) {
      event.preventDefault();
      setHighlight((at) => (at + 1) % rows.length);
    } else if (event.key === 'ArrowUp' && rows.length) {
      event.preventDefault();
      setHighlight((at) => (at - 1 + rows.length) % rows.length);
    } else if (event.key === 'Enter') {
      // Enter picks a suggestion; it never sends a bare text.
      event.preventDefault();
      if (rows.length) void pick(rows[Math.min(highlight, rows.length - 1)]);
    } else if (event.key === 'Escape') setFocused(false);
  };

  const error = showError ? answer.errors[0] : undefined;
  const activeId = open && rows.length ? `${listId}-${Math.min(highlight, rows.length - 1)}` : undefined;
  return (
    <>
      <form className="qv-answer qv-search" onSubmit={(event) => void submit(event)} noValidate>
        <AnswerError id={`${request.messageId}-error`} error={error} />
        {open ? (
          <ul id={listId} className="qv-search__list" role="listbox" aria-label={t.suggestions()}>
            {rows.map((row, index) => (
              <li
                key={`${row.fixed ? 'k' : 's'}:${row.id}`}
                id={`${listId}-${index}`}
                role="option"
                aria-selected={index === highlight}
                className="qv-search__row"
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => void pick(row)}
              >
                <span className="qv-search__icon" aria-hidden="true">
                  {isAddress ? '📍' : '🏢'}
                </span>
                <span>
                  <span className="qv-search__title">{row.title}</span>
                  <span className="qv-search__subtitle">{row.subTitle}</span>
                </span>
              </li>
            ))}
            {rows.length === 0 && !loading ? (
              <li className="qv-search__empty" role="presentation">
                <span aria-hidden="true">🤔</span> <strong>{t.doYouTypedWrong()}</strong> {t.noResultForSearch()}
                {isAddress ? (
                  <button
                    type="button"
                    className="qv-link-button"
                    onMouseDown={(e) => e.preventDefault()}
                    onClick={() => setDialog({})}
                  >
                    {t.typeInAddressManually()}
                  </button>
                ) : null}
              </li>
            ) : null}
          </ul>
        ) : null}
        <div className="qv-answer__row">
          <div className={`qv-answer__field${error ? ' qv-answer__field--invalid' : ''}`}>
            <span className="qv-search__lead" aria-hidden="true">
              {loading ? <span className="qv-search__spinner" /> : '🔍'}
            </span>
            <input
              ref={field}
              className="qv-answer__input"
              role="combobox"
              aria-expanded={open}
              aria-controls={open ? listId : undefined}
              aria-activedescendant={activeId}
              aria-autocomplete="list"
              aria-label={t.search()}
              aria-invalid={error ? true : undefined}
              aria-describedby={error ? `${request.messageId}-error` : undefined}
              autoComplete="off"
              placeholder={request.placeholder || t.search()}
              value={text}
              onFocus={() => setFocused(true)}
              onBlur={() => setFocused(false)}
              onChange={(event) => type(event.target.value)}
              onKeyDown={onKeyDown}
            />
          </div>
          <SendButton active={text.trim() !== ''} busy={answer.submitted} />
        </div>
        {isAddress && !(focused && text && rows.length === 0) ? (
          <button type="button" className="qv-link-button qv-search__manual" onClick={() => setDialog({})}>
            👉 {t.typeInAddressManually()}
          </button>
        ) : null}
      </form>
      {dialog ? (
        <ManualAddressDialog
          start={dialog}
          strict={strict}
          checkType={request.checkType}
          addressValidation={request.addressValidation}
          onClose={() => setDialog(null)}
          onAddress={(address) => {
            setDialog(null);
            const valueText = addressSuggestionText(address);
            setText(valueText);
            void answer.sendValue({ valueText, address });
          }}
        />
      ) : null}
    </>
  );
}
