// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { setLocale } from '@quorvanta/util';
import { Markdown } from './Markdown';
import { AlertView } from './Alert';
import { LinkProvider } from '../links';

beforeAll(() => setLocale('de'));
afterEach(cleanup);

async function renderMarkdown(source: string, openLink = vi.fn()) {
  const { container } = render(
    <LinkProvider openLink={openLink}>
      <Markdown source={source} />
    </LinkProvider>,
  );
  await screen.findByText((_, element) => element?.classList.contains('qv-markdown') ?? false);
  return container.querySelector('.qv-markdown')!;
}

describe('Markdown', () => {
  it('renders emphasis, lists and links', async () => {
    const text = await renderMarkdown(
      'Bitte an **ada@example.de**\n\n- eins\n- zwei\n\n[Support](https://quorvanta.de/support)',
    );
    expect(text.querySelector('strong')?.textContent).toBe('ada@example.de');
    expect(text.querySelectorAll('li')).toHaveLength(2);
    expect(text.querySelector('a')?.getAttribute('href')).toBe('https://quorvanta.de/support');
  });

  it.each([
    ['raw HTML', '<img src="x" onerror="alert(1)"><script>alert(2)</script>', 'img, script'],
    ['an image', '![Bild](https://tracker.example/pixel.png)', 'img'],
    ['a script link', '[klick](javascript:alert(1))', 'a'],
  ])('shows %s as text, never as markup', async (_, source, forbidden) => {
    const text = await renderMarkdown(source);
    expect(text.querySelector(forbidden)).toBeNull();
    expect(text.textContent).not.toBe('');
  });

  it('hands a clicked link to the link provider instead of following it', async () => {
    const openLink = vi.fn();
    const text = await renderMarkdown('[Jahr öffnen](https://app.quorvanta.de/steuerjahr-2024)', openLink);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    fireEvent(text.querySelector('a')!, click);
    expect(click.defaultPrevented).toBe(true);
    expect(openLink).toHaveBeenCalledWith('https://app.quorvanta.de/steuerjahr-2024');
  });
});

it('an alert shows a Markdown description as its accessible description', async () => {
  render(
    <AlertView
      alert={{ headline: 'Hinweis', description: 'Bitte **bestätige** die E-Mail.', descriptionIsMarkdown: true }}
      onSubmit={vi.fn()}
      onCancel={vi.fn()}
    />,
  );
  const dialog = screen.getByRole('alertdialog');
  expect((await screen.findByText('bestätige')).tagName).toBe('STRONG');
  expect(dialog.getAttribute('aria-describedby')).toBe(dialog.querySelector('.qv-markdown')?.id);
});
