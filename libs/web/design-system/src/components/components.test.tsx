// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { setLocale } from '@quorvanta/util';
import { Button } from './Button';
import { InfoBox } from './InfoBox';
import { AnimationSettingsProvider, scaleDuration } from '../animation';

beforeAll(() => setLocale('de'));
afterEach(cleanup);

describe('button', () => {
  it('cannot be pressed while loading and shows a spinner', () => {
    const onClick = vi.fn();
    render(
      <Button loading onClick={onClick}>
        Senden
      </Button>,
    );
    const button = screen.getByRole('button', { name: /Senden/ });
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(button.getAttribute('aria-busy')).toBe('true');
    expect(screen.getByRole('status', { name: 'Wird geladen' })).toBeTruthy();
  });

  it('fills a primary button over the animation duration scaled by the animation settings', () => {
    render(
      <AnimationSettingsProvider value={{ factor: 2, enabled: true }}>
        <Button animationDuration={1500}>Weiter</Button>
        <Button priority="secondary" animationDuration={1500}>
          Zurück
        </Button>
      </AnimationSettingsProvider>,
    );
    const fills = document.querySelectorAll<HTMLElement>('.qv-button__progress');
    expect(fills).toHaveLength(1);
    expect(fills[0].style.animationDuration).toBe('3000ms');
  });

  it.each([
    { settings: { factor: 1, enabled: true }, expected: 400 },
    { settings: { factor: 0.5, enabled: true }, expected: 200 },
    { settings: { factor: 3, enabled: false }, expected: 0 },
  ])('scales 400 ms with $settings to $expected', ({ settings, expected }) => {
    expect(scaleDuration(400, settings)).toBe(expected);
  });
});

describe('info box', () => {
  it('calls onCancel from its close button when dismissable', () => {
    const onCancel = vi.fn();
    render(
      <InfoBox variant="warning" headline="Achtung" dismissable onCancel={onCancel}>
        Text
      </InfoBox>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Schließen' }));
    expect(onCancel).toHaveBeenCalledOnce();
    expect(screen.getByRole('alert').textContent).toContain('Achtung');
  });

  it('leads somewhere when navigatable', () => {
    const onPress = vi.fn();
    render(<InfoBox headline="Mehr erfahren" navigatable onPress={onPress} />);
    fireEvent.click(screen.getByRole('button', { name: /Mehr erfahren/ }));
    expect(onPress).toHaveBeenCalledOnce();
    expect(screen.queryByRole('button', { name: 'Schließen' })).toBeNull();
  });
});
