// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import type { HttpResponse } from '@quorvanta/util';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeBackEnd, installClient, json, type RecordedRequest } from '../testing/fakeBackEnd';
import type { BotTexts } from './pipeline/texts';
import type { PipelineRequest } from './requests';
import { installTexts } from './testTexts';
import { usePipeline, type UsePipelineProps } from './usePipeline';

let t: BotTexts;

/** The check endpoint answers only when the test says so, per checked value. */
function heldChecks() {
  const answers = new Map<unknown, (reply: HttpResponse) => void>();
  const requests = fakeBackEnd(
    (request: RecordedRequest) =>
      new Promise<HttpResponse>((resolve) => answers.set(JSON.parse(String(request.body)).value, resolve)),
  );
  const answer = async (value: unknown, result: boolean, userMessage = '') => {
    await waitFor(() => expect(answers.has(value)).toBe(true));
    await act(async () => answers.get(value)!(json(200, { result, userMessage })));
  };
  return { requests, answer };
}

beforeEach(async () => {
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  t = installTexts('en');
});

function bind(props: Partial<UsePipelineProps> & { request: PipelineRequest }) {
  const spies = { onChange: vi.fn(), onError: vi.fn(), onValid: vi.fn(), setPendingPromise: vi.fn() };
  const hook = renderHook((current: UsePipelineProps) => usePipeline({ ...spies, ...current }), {
    initialProps: props as UsePipelineProps,
  });
  return { ...hook, ...spies };
}

const checkedText: PipelineRequest = { type: 'text', checkType: 'nickname' };

describe('binding a pipeline to a screen', () => {
  it('runs the initial value and reports it', () => {
    const { result, onChange, onError, onValid } = bind({
      request: { type: 'text', format: 'zip' },
      initialValue: ' 1011',
    });
    expect(result.current).toMatchObject({ value: '1011', valid: false, errors: [t.tooShortZip()], pending: false });
    expect(onChange).toHaveBeenCalledWith('1011', expect.objectContaining({ valid: false }));
    expect(onError).toHaveBeenLastCalledWith([t.tooShortZip()]);
    expect(onValid).not.toHaveBeenCalled();
  });

  it('runs a new input and reports it as valid', () => {
    const { result, onError, onValid, onChange } = bind({ request: { type: 'text', format: 'zip' } });
    let returned;
    act(() => {
      returned = result.current.setValue('10115');
    });
    expect(returned).toMatchObject({ valid: true, submitValue: '10115' });
    expect(result.current).toMatchObject({ value: '10115', valid: true, errors: [] });
    expect(onChange).toHaveBeenLastCalledWith('10115', expect.objectContaining({ valid: true }));
    expect(onError).toHaveBeenLastCalledWith(undefined);
    expect(onValid).toHaveBeenCalledTimes(1);
  });

  it('waits for the server check of a valid input and then shows its verdict', async () => {
    const checks = heldChecks();
    const { result, onError, setPendingPromise } = bind({ request: checkedText });
    act(() => void result.current.setValue('taken'));
    expect(result.current).toMatchObject({ valid: true, pending: true });
    expect(setPendingPromise).toHaveBeenCalledWith(result.current.validation);

    await checks.answer('taken', false, 'Already taken');
    expect(result.current).toMatchObject({ valid: false, errors: ['Already taken'], pending: false });
    expect(onError).toHaveBeenLastCalledWith(['Already taken']);
    expect(await result.current.validation).toEqual({ valid: false, errors: ['Already taken'] });
  });

  it('starts no server check for an input that is already invalid', async () => {
    const checks = heldChecks();
    const { result, setPendingPromise } = bind({ request: checkedText, initialValue: '' });
    act(() => void result.current.setValue('  '));
    expect(result.current).toMatchObject({ valid: false, pending: false, validation: undefined });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(checks.requests).toHaveLength(0);
    expect(setPendingPromise).not.toHaveBeenCalled();
  });

  it('ignores a late verdict for an input the user has already replaced', async () => {
    const checks = heldChecks();
    const { result, onError } = bind({ request: checkedText });
    act(() => void result.current.setValue('old'));
    act(() => void result.current.setValue('new'));
    await checks.answer('new', true);
    expect(result.current).toMatchObject({ valid: true, errors: [], pending: false });

    const reportsBefore = onError.mock.calls.length;
    await checks.answer('old', false, 'Stale verdict');
    expect(result.current).toMatchObject({ valid: true, errors: [], pending: false });
    expect(onError).toHaveBeenCalledTimes(reportsBefore);
  });

  it('keeps one pipeline per request record and rebuilds it on the last input for a new one', () => {
    const loginCode: PipelineRequest = { type: 'text', format: 'loginCode' };
    const { result, rerender } = bind({ request: loginCode });
    act(() => void result.current.setValue('abcd-'));
    // A redraw with a new context keeps the parser's memory: deleting the hyphen drops the fourth letter.
    rerender({ request: loginCode, context: { year: 2024 } });
    act(() => void result.current.setValue('abcd'));
    expect(result.current.value).toBe('abc');

    rerender({ request: { type: 'text', format: 'couponCode' } });
    expect(result.current).toMatchObject({ value: 'ABCD', valid: true });
  });
});
