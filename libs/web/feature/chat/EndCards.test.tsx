// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { emptyMeta, isMessageAnimationPaused } from '@quorvanta/feature/chat';
import { chatMessage, chatStore } from '@quorvanta/sdk/testing/scriptedChat';
import { setLocale } from '@quorvanta/util';
import { HotkeyScopesProvider } from '@quorvanta/web-hooks';
import { SECTION_NEXT_MS, SectionEndCard } from './EndCards';

const section = chatMessage(5, {
  message: { type: 'section', title: 'Arbeit', text: 'Geschafft', sectionNext: 'Weiter' },
});
const card = (isLast: boolean) => (
  <HotkeyScopesProvider initiallyActive={['chat']}>
    <SectionEndCard message={section} meta={{ ...emptyMeta(), isLast }} />
  </HotkeyScopesProvider>
);

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the end of a section', () => {
  it('holds new messages back until it continues by itself after four seconds', async () => {
    await chatStore();
    await setLocale('de');
    vi.useFakeTimers();
    render(card(true));
    expect(isMessageAnimationPaused()).toBe(true);
    act(() => void vi.advanceTimersByTime(SECTION_NEXT_MS - 1));
    expect(isMessageAnimationPaused()).toBe(true);
    act(() => void vi.advanceTimersByTime(1));
    expect(isMessageAnimationPaused()).toBe(false);
    expect(screen.queryByRole('button', { name: 'Weiter' })).toBeNull();
  });

  it('continues on Enter, and an older section end holds nothing', async () => {
    await chatStore();
    await setLocale('de');
    const { unmount } = render(card(true));
    expect(isMessageAnimationPaused()).toBe(true);
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(isMessageAnimationPaused()).toBe(false);
    unmount();
    render(card(false));
    expect(isMessageAnimationPaused()).toBe(false);
    expect(screen.queryByRole('button', { name: 'Weiter' })).toBeNull();
  });
});
