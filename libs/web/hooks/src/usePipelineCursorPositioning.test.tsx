// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { useRef, useState } from 'react';
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { usePipelineCursorPositioning } from './usePipelineCursorPositioning';

afterEach(cleanup);

/** Groups by four, like the IBAN pipeline. */
const groupByFour = (raw: string) => raw.replace(/\s/g, '').replace(/(.{4})(?=.)/g, '$1 ');

function GroupedField({ requestType, initial }: { requestType: string; initial: string }) {
  const field = useRef<HTMLInputElement>(null);
  const [value, setValue] = useState(initial);
  const onChange = usePipelineCursorPositioning(requestType, field, value, (raw) => setValue(groupByFour(raw)));
  return (
    <input
      ref={field}
      aria-label="IBAN"
      value={value}
      onChange={(event) => onChange(event.target.value, event.target.selectionStart)}
    />
  );
}

async function type(input: HTMLInputElement, value: string, caret: number) {
  await act(async () => {
    fireEvent.change(input, { target: { value, selectionStart: caret, selectionEnd: caret } });
  });
}

describe('usePipelineCursorPositioning', () => {
  it('keeps the caret right after a digit typed behind a complete group', async () => {
    const { getByLabelText } = render(<GroupedField requestType="text" initial="DE12 3456" />);
    const input = getByLabelText('IBAN') as HTMLInputElement;
    await type(input, 'DE12 34567', 10);
    expect(input.value).toBe('DE12 3456 7');
    expect([input.selectionStart, input.selectionEnd]).toEqual([11, 11]);
  });

  it('leaves the caret before the blank when deleting it gives back the same text', async () => {
    const { getByLabelText } = render(<GroupedField requestType="text" initial="DE12 3456 78" />);
    const input = getByLabelText('IBAN') as HTMLInputElement;
    await type(input, 'DE12 345678', 9);
    expect(input.value).toBe('DE12 3456 78');
    expect(input.selectionStart).toBe(9);
  });

  it('leaves the caret alone for request types whose widgets place it themselves', async () => {
    const { getByLabelText } = render(<GroupedField requestType="date" initial="DE12 3456" />);
    const input = getByLabelText('IBAN') as HTMLInputElement;
    await type(input, 'DE12 34567', 3);
    expect(input.value).toBe('DE12 3456 7');
    expect(input.selectionStart).not.toBe(3);
  });
});
