// The bot mascot, for every screen that shows it.
import './mascot.css';

export { ANIMATIONS, type MascotAnimation, type OnceClip } from './animations';
export * from './BotAnimation';
