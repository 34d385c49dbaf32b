import { setConfig } from '@quorvanta/util';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installTexts } from '../testTexts';
import { array, defaultsTo, falsyToUndefined, required, trueish } from './basics';
import { message, one, property, serial, submitProperty, updateProperty } from './decorators';
import { NOT_ABLE_TO_PARSE, createPipeline, getConverterValue, parse, submit } from './pipeline';
import type { BotTexts } from './texts';
import { lazy, type DeferredOutcome } from './types';

let t: BotTexts;
beforeAll(() => {
  t = installTexts('en');
});
const debugMode = (debug: boolean) => setConfig({ apiUrl: '', oauthClientId: '', paymentProviders: [], debug });
afterEach(() => debugMode(false));

/** A check under the test's control: counts its starts and answers when told. */
function controlledCheck() {
  const check = {
    starts: 0,
    answer: (_outcome: string | undefined) => {},
    validator: (_value: unknown): DeferredOutcome =>
      lazy(() => {
        check.starts += 1;
        return new Promise<string | undefined>((resolve) => (check.answer = resolve));
      }),
  };
  return check;
}

const fail = (text: string) => () => {
  throw new Error(text);
};

describe('running a pipeline', () => {
  it('passes the input through an empty pipeline unchanged and valid', () => {
    const input = { some: 'record' };
    expect(createPipeline()(input)).toEqual({
      value: input,
      parsedValue: input,
      submitValue: input,
      errors: [],
      valid: true,
    });
  });

  it('formats and submits from the parsed value, not from each other', () => {
    const result = parse((v: string) => v.trim())
      .format((v: string) => `[${v}]`)
      .submit((v: string) => v.length)(' ab ');
    expect(result).toMatchObject({ value: '[ab]', parsedValue: 'ab', submitValue: 2, valid: true });
  });

  it('keeps the typed input and reports one fixed error when a parser fails', () => {
    const later = vi.fn();
    const result = parse(fail('broken')).parse(later).validate(later)('typed');
    expect(result).toEqual({
      value: 'typed',
      parsedValue: undefined,
      submitValue: undefined,
      errors: [NOT_ABLE_TO_PARSE],
      valid: false,
    });
    expect(later).not.toHaveBeenCalled();
  });

  it('adds a failing formatter or submitor message and keeps the value reached before it', () => {
    const result = createPipeline()
      .format((v: string) => `${v}!`)
      .format(fail('cannot show'))
      .submit(fail('cannot send'))('x');
    expect(result).toMatchObject({
      value: 'x!',
      submitValue: 'x',
      errors: ['cannot show', 'cannot send'],
      valid: false,
    });
  });

  it('collects texts and lists from every validator and ignores every form of "no error"', () => {
    const result = createPipeline()
      .validate(() => 'first')
      .validate(() => ['second', 'third'])
      .validate(() => null)
      .validate(() => '')
      .validate(() => false)
      .validate(() => [])('x');
    expect(result.errors).toEqual(['first', 'second', 'third']);
    expect(result.valid).toBe(false);
  });

  it('lets a server check leave the immediate result valid and answers later once, shared', async () => {
    const check = controlledCheck();
    const result = createPipeline().validate(required).validate(check.validator)('value');
    expect(result.valid).toBe(true);
    expect(result.errors).toEqual([]);
    expect(check.starts).toBe(0);

    const deferred = result.validateAsync!();
    expect(result.validateAsync!()).toBe(deferred);
    await Promise.resolve();
    check.answer('taken');
    expect(await deferred).toEqual({ valid: false, errors: ['taken'] });
    expect(check.starts).toBe(1);
  });

  it('reports a deferred check that breaks as not validated', async () => {
    const broken = (): DeferredOutcome => Promise.reject(new Error('offline'));
    expect(await validateOnly(broken).validateAsync!()).toEqual({
      valid: false,
      errors: [t.inputCouldNotBeValidated()],
    });
  });

  it('has no deferred result when no validator deferred', () => {
    expect(validateOnly(required).validateAsync).toBeUndefined();
  });
});

function validateOnly(validator: (value: unknown) => ReturnType<typeof required> | DeferredOutcome) {
  return createPipeline().validate(validator)('x');
}

describe('getConverterValue', () => {
  it('stops at the first failure and returns the value reached before it', () => {
    const errors: string[] = [];
    const value = getConverterValue([(v: number) => v + 1, fail('no'), (v: number) => v * 100], 1, errors);
    expect(value).toBe(2);
    expect(errors).toEqual(['no']);
  });
});

describe('validator decorators', () => {
  it('serial gives the first error, skips absent members and runs nothing after it', () => {
    const after = vi.fn();
    const condition = false;
    const validator = serial(
      condition && (() => 'never'),
      () => undefined,
      undefined,
      () => 'second',
      after,
    );
    expect(validator('x')).toBe('second');
    expect(after).not.toHaveBeenCalled();
    expect(
      serial(
        () => null,
        () => [],
      )('x'),
    ).toBeUndefined();
  });

  it('serial of required and a server check starts no check for an empty text', async () => {
    const check = controlledCheck();
    const result = createPipeline().validate(serial(required, check.validator))('   ');
    expect(result.errors).toEqual([t.requiredField()]);
    expect(result.validateAsync).toBeUndefined();
    expect(check.starts).toBe(0);
  });

  it('serial returns a server check at once as its outcome when everything before passes', async () => {
    const check = controlledCheck();
    const after = vi.fn(() => 'later');
    const result = createPipeline().validate(serial(required, check.validator, after))('ok');
    expect(result.valid).toBe(true);
    expect(after).not.toHaveBeenCalled();
    const deferred = result.validateAsync!();
    await Promise.resolve();
    check.answer(undefined);
    expect(await deferred).toEqual({ valid: true, errors: [] });
  });

  it('one passes when any member passes, else gives the first member error', () => {
    const answer = one(property('text', required), property('documentIds', array({ itemsRequired: true })));
    expect(answer({ text: '', documentIds: [7] })).toBeUndefined();
    expect(answer({ text: 'hi', documentIds: [] })).toBeUndefined();
    expect(answer({ text: '', documentIds: [] })).toBe(t.requiredField());
  });

  it('message replaces any error, also a deferred one, and keeps "no error"', async () => {
    expect(message('custom', () => ['a', 'b'])('x')).toBe('custom');
    expect(message('custom', () => undefined)('x')).toBeUndefined();
    expect(message(() => 'looked up', required)('')).toBe('looked up');
    const deferred = message('custom', () => Promise.resolve('server text'))('x') as DeferredOutcome;
    expect(await deferred).toBe('custom');
  });

  it('property reads a field, optionally through a function, also of an absent value', () => {
    expect(property('a')({ a: 1 })).toBe(1);
    expect(property('a', (a: number) => a * 2)({ a: 2 })).toBe(4);
    expect(property('a')(undefined)).toBeUndefined();
  });

  it('submitProperty checks what would be sent', () => {
    const pipeline = createPipeline().submit((v: string) => v.trim());
    const seen = vi.fn(() => undefined);
    submitProperty(pipeline, seen)('  padded  ');
    expect(seen).toHaveBeenCalledWith('padded');
  });
});

describe('converters', () => {
  it('updateProperty replaces one field of a copy and removes a field converted to nothing', () => {
    const record = { text: '', keep: 1 };
    expect(updateProperty('keep', (v: number) => v + 1)(record)).toEqual({ text: '', keep: 2 });
    expect(updateProperty('text', falsyToUndefined)(record)).toEqual({ keep: 1 });
    expect(record).toEqual({ text: '', keep: 1 });
  });

  it.each([
    [undefined, 'd'],
    [null, 'd'],
    ['', ''],
    [0, 0],
  ])('defaultsTo gives the default only for an absent value (%s)', (value, expected) => {
    expect(defaultsTo('d')(value)).toBe(expected);
  });

  it('falsyToUndefined drops false, 0, "" and absent values but keeps an empty list', () => {
    expect([false, 0, '', null, undefined].map(falsyToUndefined)).toEqual([
      undefined,
      undefined,
      undefined,
      undefined,
      undefined,
    ]);
    const empty: unknown[] = [];
    expect(falsyToUndefined(empty)).toBe(empty);
  });
});

describe('basic validators', () => {
  it.each([
    [undefined, true],
    [null, true],
    [' \t', true],
    ['x', false],
    [0, false],
    [[], false],
  ])('required on %j fails: %s', (value, fails) => {
    expect(required(value)).toBe(fails ? t.requiredField() : undefined);
  });

  it.each([
    [0, true],
    ['', true],
    [false, true],
    [1, false],
    ['x', false],
  ])('trueish on %j fails: %s', (value, fails) => {
    expect(trueish(value)).toBe(fails ? t.requiredField() : undefined);
  });

  it('array checks the kind, the emptiness and the length', () => {
    expect(array()('a')).toBe(t.wrongFormat());
    expect(array()([])).toBeUndefined();
    expect(array({ itemsRequired: true })([])).toBe(t.requiredField());
    expect(array({ maxLength: 1 })([1, 2])).toBe(t.wrongFormat());
    expect(array({ maxLength: 1 })([1])).toBeUndefined();
  });

  it('array names the wrong kind in debug mode', () => {
    debugMode(true);
    expect(array()('a')).toBe(`${t.wrongFormat()} (string insteadof array)`);
    expect(array()(null)).toBe(`${t.wrongFormat()} (null insteadof array)`);
  });
});

describe('starters', () => {
  it('give fresh pipelines holding their one item', () => {
    const upper = (v: string) => v.toUpperCase();
    expect(submit(upper).submitors).toEqual([upper]);
    expect(submit(upper)).not.toBe(submit(upper));
  });
});
