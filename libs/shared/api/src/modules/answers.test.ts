import { beforeAll, describe, expect, it } from 'vitest';
import { shortAddressLine } from './address';
import { flattenLines } from './form';
import { getPipeline } from './getPipeline';
import type { BotTexts } from './pipeline/texts';
import type { AutocompleteItem } from '../records';
import type { Address, Line, PipelineRequest } from './requests';
import { installTexts } from './testTexts';

let t: BotTexts;
beforeAll(() => {
  t = installTexts('en');
});

const answer = (request: PipelineRequest, input: unknown) => getPipeline(request)(input);

describe('choices', () => {
  it.each(['multipleChoice', 'yesNo', 'batch', 'action'] as const)('%s passes the chosen text unchanged', (type) => {
    expect(answer({ type }, 'Ja')).toMatchObject({ value: 'Ja', submitValue: 'Ja', valid: true });
    expect(answer({ type }, '').errors).toEqual([t.requiredField()]);
  });

  it('multiSelect needs a non-empty list and always shows a list', () => {
    const request: PipelineRequest = { type: 'multiSelect' };
    expect(answer(request, ['A', 'Keins davon'])).toMatchObject({ value: ['A', 'Keins davon'], valid: true });
    expect(answer(request, [])).toMatchObject({ value: [], errors: [t.pleaseChooseAtLeastOneElementFromTheList()] });
    expect(answer(request, 'A')).toMatchObject({ value: [], errors: [t.wrongFormat()] });
  });
});

describe('forms', () => {
  const lines: Line[] = [
    { id: 'employer', type: 'static', value: 'ACME' },
    { id: 'gross', type: 'number' },
    { id: 'deductions', type: 'number', subLines: [{ id: 'pension' }, { id: 'health' }] },
  ];
  const request: PipelineRequest = { type: 'form', lines };

  it('flattens lines with sub-lines into rows marked multi and sub', () => {
    expect(flattenLines(lines).map(({ id, kind }) => [id, kind])).toEqual([
      ['employer', 'single'],
      ['gross', 'single'],
      ['deductions', 'multi'],
      ['pension', 'sub'],
      ['health', 'sub'],
    ]);
  });

  it('parses every typed amount, carries static values and ignores unknown ids', () => {
    const result = answer(request, { gross: '45.000,5', pension: 4200, health: 'x', unknown: '1' });
    expect(result.value).toEqual({ employer: 'ACME', gross: '45.000,5', pension: '4.200', health: '' });
    expect(result.submitValue).toEqual({ employer: 'ACME', gross: 45000.5, pension: 4200 });
    expect(result.valid).toBe(true);
  });

  it('needs at least one amount beside the static lines', () => {
    expect(answer(request, { employer: 'Other' }).errors).toEqual([t.requiredField()]);
    expect(answer(request, {}).errors).toEqual([t.requiredField()]);
    expect(answer(request, { health: '' }).errors).toEqual([t.requiredField()]);
    expect(answer(request, { health: '0' }).valid).toBe(true);
  });
});

describe('search picks', () => {
  const item: AutocompleteItem = {
    id: '7',
    valueText: 'Finanzamt Berlin-Mitte',
    title: 'Finanzamt Berlin-Mitte',
    subTitle: '',
  };
  const request: PipelineRequest = { type: 'autocomplete', autocompleteType: 'taxOffice' };

  it('is valid only with a picked item, which it sends', () => {
    expect(answer(request, item)).toMatchObject({ value: item.valueText, submitValue: item, valid: true });
    expect(answer(request, 'Finanzamt Berlin').errors).toEqual([t.pleaseChooseOneOfTheSuggestions()]);
    expect(answer(request, '').errors).toEqual([t.requiredField()]);
  });
});

describe('addresses', () => {
  const request: PipelineRequest = { type: 'address' };
  const berlin: Address = { street: ' Hauptstraße ', number: '5 ', zip: '10115', city: 'Berlin ', country: 'de' };

  it.each<[Address, string]>([
    [
      { street: 'Hauptstraße', number: '5', numberAddition: 'a', zip: '10115', city: 'Berlin' },
      'Hauptstraße 5, 10115 Berlin',
    ],
    [{ street: 'Hauptstraße', zip: '10115', city: 'Berlin' }, 'Hauptstraße, 10115 Berlin'],
    [{ zip: '10115', city: 'Berlin' }, '10115 Berlin'],
    [{ number: '5', city: 'Berlin' }, 'Berlin'],
  ])('short line of %j', (address, line) => {
    expect(shortAddressLine(address)).toBe(line);
  });

  it('wraps a bare address, trims its fields and sends the parsed record', () => {
    const result = answer(request, berlin);
    expect(result.value).toBe('Hauptstraße 5, 10115 Berlin');
    expect(result.submitValue).toEqual({
      valueText: 'Hauptstraße 5, 10115 Berlin',
      address: { street: 'Hauptstraße', number: '5', zip: '10115', city: 'Berlin', country: 'de' },
    });
    expect(result.valid).toBe(true);
  });

  it('keeps a picked suggestion with its own fields', () => {
    const picked = { id: 'p1', title: 'Hauptstraße 5', valueText: 'Hauptstraße 5, Berlin', address: berlin };
    expect(answer(request, picked).submitValue).toMatchObject({
      id: 'p1',
      title: 'Hauptstraße 5',
      valueText: 'Hauptstraße 5, Berlin',
    });
  });

  it.each<[string, unknown, keyof BotTexts]>([
    ['typed text without a pick', 'Hauptstraße 5, Berlin', 'pleaseChooseOneOfTheSuggestions'],
    ['nothing', '', 'requiredField'],
    [
      'a German pick without house number',
      { street: 'Hauptstraße', zip: '10115', city: 'Berlin', country: 'de' },
      'pleaseTypeInYourHouseNumber',
    ],
    [
      'a pick without country or house number',
      { street: 'Hauptstraße', zip: '10115', city: 'Berlin' },
      'pleaseTypeInYourHouseNumber',
    ],
    ['a suggestion without address', { valueText: 'Somewhere' }, 'requiredField'],
  ])('refuses %s', (_case, input, error) => {
    expect(answer(request, input).errors).toEqual([(t[error] as () => string)()]);
  });

  it('accepts a foreign address whose house number is part of the street line', () => {
    const paris = { street: '12 Rue de Rivoli', zip: '75001', city: 'Paris', country: 'fr', countryLong: 'Frankreich' };
    expect(answer(request, paris).valid).toBe(true);
    expect(answer(request, { street: 'Rue de Rivoli 12', city: 'Paris', countryLong: 'Frankreich' }).valid).toBe(true);
  });
});

describe('documents and chat answers', () => {
  it.each<[Partial<PipelineRequest>, unknown, keyof BotTexts | undefined]>([
    [{}, { documentIds: [1] }, undefined],
    [{}, { documentIds: [] }, 'requiredField'],
    [{}, undefined, 'requiredField'],
    [{}, { documentIds: null }, 'requiredField'],
    [{}, { documentIds: 'x' }, 'wrongFormat'],
    [{ optional: true }, { documentIds: [] }, undefined],
    [{ optional: true }, undefined, undefined],
    [{ single: true }, { documentIds: [1, 2] }, 'wrongFormat'],
    [{ single: true }, { documentIds: [1] }, undefined],
  ])('document %j with %j', (fields, input, error) => {
    const result = answer({ type: 'document', ...fields }, input);
    expect(result.errors).toEqual(error ? [(t[error] as () => string)()] : []);
  });

  it('sends a chat answer without an empty text and shows defaults for what is missing', () => {
    const withDocument = answer({ type: 'chat' }, { text: '', documentIds: [3] });
    expect(withDocument).toMatchObject({ valid: true, value: { text: '', documentIds: [3] } });
    expect(withDocument.submitValue).toEqual({ documentIds: [3] });

    expect(answer({ type: 'chat' }, { text: 'Hallo' })).toMatchObject({
      valid: true,
      value: { text: 'Hallo', documentIds: [] },
      submitValue: { text: 'Hallo' },
    });
    expect(answer({ type: 'chat' }, undefined)).toMatchObject({
      errors: [t.requiredField()],
      submitValue: { documentIds: [] },
    });
    expect(answer({ type: 'chat' }, { text: '  ', documentIds: [] }).errors).toEqual([t.requiredField()]);
  });

  it('passes anything through a generic pipeline', () => {
    const anything = { any: ['thing'] };
    expect(answer({ type: 'generic' }, anything)).toEqual({
      value: anything,
      parsedValue: anything,
      submitValue: anything,
      errors: [],
      valid: true,
    });
  });
});
