// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { setLocale } from '@quorvanta/util';
import { Markdown } from './Markdown';
import { AlertView } from './Alert';
import { LinkProvider } from '../links';

beforeAll(() => setLocale('de'));
afterEach(cleanup);

async function renderMarkdown(source: string, openLink = vi.fn(), variables?: Record<string, string>) {
  const { container } = render(
    <LinkProvider openLink={openLink}>
      <Markdown source={source} variables={variables} />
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

  it.each([
    ['a partner span', 'Für <span class="partner">Max</span>', 'strong.qv-markdown__partner', 'Max'],
    ['an info box tag', '<InfoBox variant="warning">Achtung</InfoBox>', '.qv-info-box', 'Achtung'],
    [
      'a data row lifted out of its paragraph',
      'Summe <DataRow>1.200 €</DataRow>',
      'div.qv-markdown__data-row',
      '1.200 €',
    ],
    ['a tag list', '<TagList><TagListItem>Miete</TagListItem></TagList>', 'ul.qv-markdown__tags li', 'Miete'],
    ['a highlight', '<highlight>wichtig</highlight>', 'mark', 'wichtig'],
    [
      'missing information',
      'Dein Arbeitgeber <div class="mat-error">employer.name</div>',
      'button.qv-markdown__missing',
      '[…]',
    ],
    ['an unknown tag by its fallback', '<Chart fallback="**42 %**">x</Chart>', 'strong', '42 %'],
    ['a quote as an info box', '> Gut zu wissen', '.qv-info-box', 'Gut zu wissen'],
  ])('draws %s', async (_, source, selector, shown) => {
    const text = await renderMarkdown(source);
    expect(text.querySelector(selector)?.textContent?.trim()).toBe(shown);
  });

  it('fills known variables, keeps unknown ones and decodes encoded characters of answers', async () => {
    const text = await renderMarkdown('Hallo {name}, {unbekannt} #x003C;b#x003E;fett#x003C;/b#x003E;', vi.fn(), {
      name: 'Ada',
    });
    expect(text.textContent?.trim()).toBe('Hallo Ada, {unbekannt} <b>fett</b>');
    expect(text.querySelector('b')).toBeNull();
  });

  it('turns bare web addresses into links but not e-mail addresses, and opens mail links outside', async () => {
    const openLink = vi.fn();
    const text = await renderMarkdown(
      'Siehe www.quorvanta.de oder ada@example.de, [schreib uns](mailto:hilfe@quorvanta.de)',
      openLink,
    );
    const links = Array.from(text.querySelectorAll('a')).map((a) => a.getAttribute('href'));
    expect(links).toEqual(['http://www.quorvanta.de', 'mailto:hilfe@quorvanta.de']);
    fireEvent.click(text.querySelectorAll('a')[1]);
    expect(openLink).toHaveBeenCalledWith('mailto:hilfe@quorvanta.de');
  });

  it('takes a link without scheme as a path of the application', async () => {
    const text = await renderMarkdown('[Übersicht](jahr/2024)');
    expect(text.querySelector('a')?.getAttribute('href')).toBe('/jahr/2024');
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
